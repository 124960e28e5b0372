/*
 * Stands between the master-track plug-in and the owner, turning the plug-in's COM calls into view
 * messages and owner calls. One inner plug-in group carries the connection and also supplies this
 * object's reference count and interface lookup; a second one only provides the lists from which
 * property pages are opened. The owner may be null, and each method that needs it checks first.
 * Results travel back as HRESULTs, with the owner's negative or false answers turned into E_FAIL.
 */
#include "pluginhost/ui/CMasterTrackGroup.h"

#include "platform/com/Border.h"
#include "platform/com/TaskMemory.h"
#include "platform/com/WideText.h"
#include "pluginhost/ui/CPluginPageDlg.h"


namespace pluginui {

// m_dialog takes its pointer from m_defaultDialog, so that member must stay declared before it.
// The second group has no owner because it is only searched for registered plug-ins.
CMasterTrackGroup::CMasterTrackGroup(IMasterTrackOwner* owner)
    : m_owner(owner),
      m_group(std::make_unique<pluginclients::CPluginGroup>(this)),
      m_plugins(std::make_unique<pluginclients::CPluginGroup>(nullptr)),
      m_defaultDialog(std::make_unique<PluginPageDialogRunner>()),
      m_dialog(m_defaultDialog.get()) {
  for (const char* key : pluginclients::kWrapperPluginKeys) m_plugins->LoadFromRegistry(key);
}

CMasterTrackGroup::~CMasterTrackGroup() {
  // The plug-in goes before the interfaces it may still call.
  m_group.reset();
}

HRESULT CMasterTrackGroup::QueryOwnerInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  // Success alone is not enough: an owner that reports success but leaves the pointer null still
  // falls through to the interface offered here.
  if (m_owner && SUCCEEDED(m_owner->QueryOwnerInterface(iid, object)) && *object) return S_OK;
  if (iid == IMasterTrackHost::kIid) {
    *object = static_cast<IMasterTrackHost*>(this);
    AddRef();
    return S_OK;
  }
  return E_NOINTERFACE;
}

HRESULT CMasterTrackGroup::OutputEvent(tagMPEVENT* event, _MPASYNC_MODE mode) {
  return m_owner ? m_owner->OutputEvent(event, mode) : E_FAIL;
}

// Identity and counting are the inner group's. A count of zero does not delete this object, which
// lives as long as whoever constructed it decides.
HRESULT CMasterTrackGroup::QueryInterface(REFIID iid, void** object) {
  return m_group->QueryInterface(iid, object);
}
ULONG CMasterTrackGroup::AddRef() { return m_group->AddRef(); }
ULONG CMasterTrackGroup::Release() { return m_group->Release(); }

HRESULT CMasterTrackGroup::ScrollView(DWORD flags) {
  if (m_owner) m_owner->SendToViews(kMsgMasterScroll, 0, static_cast<LPARAM>(flags & 0xFF));
  return S_OK;
}

HRESULT CMasterTrackGroup::SendViewPoint(LONG x, LONG y, DWORD flags) {
  // Packs y into the high and x into the low 16 bits: x = 10, y = -1 gives 0xFFFF000A. The
  // receiver must sign-extend each half, and coordinates outside 16 bits lose their upper part.
  const auto point = static_cast<LPARAM>((static_cast<DWORD>(y & 0xFFFF) << 16) | (x & 0xFFFF));
  if (m_owner) m_owner->SendToViews(kMsgMasterViewPoint, flags & 0xFF, point);
  return S_OK;
}

HRESULT CMasterTrackGroup::Ask(UINT message, LONG value, LONG* answer) {
  if (!answer) return E_INVALIDARG;
  if (!m_owner) return E_FAIL;
  *answer = m_owner->AskViews(message, static_cast<WPARAM>(value));
  // A negative answer means that no view replied. It is still stored in *answer, so callers must
  // go by the result, and a negative tick or pixel cannot be reported.
  return *answer >= 0 ? S_OK : E_FAIL;
}

HRESULT CMasterTrackGroup::TickToPixel(LONG tick, LONG* pixel) {
  return Ask(kMsgMasterTickToPixel, tick, pixel);
}

HRESULT CMasterTrackGroup::PixelToTick(LONG pixel, LONG* tick) {
  return Ask(kMsgMasterPixelToTick, pixel, tick);
}

HRESULT CMasterTrackGroup::QueryValue(DWORD value, DWORD* answer) {
  if (!answer) return E_INVALIDARG;
  *answer = 0;
  // Without an owner the plug-in gets 0 and S_OK, which it cannot tell from an owner that answered
  // 0.
  if (m_owner) *answer = m_owner->QueryValue(value);
  return S_OK;
}

HRESULT CMasterTrackGroup::BroadcastValue(DWORD value) {
  return m_owner && m_owner->BroadcastValue(static_cast<BYTE>(value & 0xFF)) ? S_OK : E_FAIL;
}

HRESULT CMasterTrackGroup::SetStatusText(DWORD key, LPOLESTR text) {
  if (!text) return E_INVALIDARG;
  // The host takes the text in every case.
  const std::string converted = com::ToUtf8(text);
  // Freed before the key is looked up, so an unknown key does not leak the text. The plug-in must
  // have allocated it with the COM task allocator and must not touch it afterwards.
  CoTaskMemFree(text);
  auto pane = m_statusPanes.find(key);
  if (pane == m_statusPanes.end()) return E_INVALIDARG;
  return m_owner && m_owner->WriteStatusText(pane->second, converted) ? S_OK : E_FAIL;
}

HRESULT CMasterTrackGroup::ShowPluginProperties(DWORD listIndex) {
  if (!m_owner) return E_FAIL;
  const pluginclients::CPluginItem* found = nullptr;
  // The search does not stop at a hit, so the last item with this list index wins.
  for (pluginclients::CPluginItem* item : m_plugins->Registered().Items())
    if (item->listIndex == listIndex) found = item;
  if (!found) return E_INVALIDARG;
  std::unique_ptr<pluginclients::CEventPluginWrapper> wrapper;
  // A constructor returns no status, so CallAtBorder supplies the HRESULT to hand back. The
  // wrapper lives only until this method returns.
  const HRESULT made = com::CallAtBorder(
      [&] { wrapper = std::make_unique<pluginclients::CEventPluginWrapper>(m_owner->Document(), found->clsid); });
  if (FAILED(made)) return made;
  wrapper->SetPageDialog(m_dialog);
  wrapper->ShowProperties();
  return S_OK;
}

} // namespace pluginui
