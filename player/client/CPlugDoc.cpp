/*
 * Follows one track and block through the player's notices, lends out the player's device
 * interface and passes operations on to the views. OnConnect takes the reference on the devices,
 * QueryHostInterface hands out further ones while it is held, and OnDisconnect gives it back.
 * Queries and status text stop at the first view that can answer.
 */
#include "player/client/CPlugDoc.h"

#include "player/client/CMPmsg.h"

namespace pluginclients {

IMPLEMENT_DYNCREATE(CPlugDoc, COMPSDoc)

CPlugDoc::~CPlugDoc() {
  if (IsConnected()) Disconnect();  // while this part still exists, so IHostDevices goes too
}

void CPlugDoc::OnPlayerNotify(tagMPMSG* msg) {
  COMPSDoc::OnPlayerNotify(msg);
  constexpr DWORD kFollowed = MPFLAG_CHANGED | MPFLAG_DELETED | MPFLAG_MOVED | MPFLAG_EVENTS_CHANGED;
  if (msg->guidType != MPMSG_DATA_CHANGED || (msg->eType != MPDATA_TRACK && msg->eType != MPDATA_BLOCK) ||
      (msg->dwFlags & kFollowed) == 0 || msg->SrcId.dwTrackID != m_followedTrack)
    return;
  if (msg->dwFlags & MPFLAG_DELETED) {
    m_followedTrack = 0;
    m_followedBlock = 0;
    return;
  }
  // A zero id in DstId leaves the followed id as it is. The second test keeps 0 meaning none: with
  // nothing followed, a notice whose SrcId track is 0 also gets this far.
  if (msg->DstId.dwTrackID != 0 && m_followedTrack != 0) m_followedTrack = msg->DstId.dwTrackID;
  if (msg->DstId.dwBlockID != 0 && m_followedBlock != 0) m_followedBlock = msg->DstId.dwBlockID;
}

HRESULT CPlugDoc::QueryHostInterface(REFIID iid, void** object) {
  const HRESULT hr = COMPSDoc::QueryHostInterface(iid, object);
  // The base's answer stands unless it is E_NOINTERFACE. The caller gets a reference of its own,
  // apart from the one OnDisconnect releases.
  if (hr != E_NOINTERFACE || iid != IHostDevices::kIid || !m_devices) return hr;
  m_devices->AddRef();
  *object = m_devices;
  return S_OK;
}

HRESULT CPlugDoc::OnConnect(IUnknown* player, DWORD, DWORD, DWORD* queueFlags) {
  *queueFlags = 0;
  void* devices = nullptr;
  if (FAILED(player->QueryInterface(IHostDevices::kIid, &devices))) devices = nullptr;
  m_devices = static_cast<IHostDevices*>(devices);
  return S_OK;
}

void CPlugDoc::OnDisconnect() {
  if (m_devices) m_devices->Release();
  m_devices = nullptr;
}

LONG CPlugDoc::Query(UINT message, WPARAM wParam) {
  for (IClientView* view : Views()) {
    // Set anew for each view, so a view that leaves it alone counts as no answer. If three views
    // would leave -1, 0 and 7, the result is 0 and the third is not asked.
    LONG result = -1;
    sys::SendMessage(view->MessageWindow(), message, wParam, reinterpret_cast<LPARAM>(&result));
    if (result >= 0) return result;
  }
  return -1;
}

LONG CPlugDoc::QueryA(WPARAM wParam) { return Query(kMsgViewQueryA, wParam); }

LONG CPlugDoc::QueryB(WPARAM wParam) { return Query(kMsgViewQueryB, wParam); }

int CPlugDoc::ViewSignal(BYTE value) {
  CMPmsg hint;
  hint.Msg().guidType = MPMSG_VIEW_INTERNAL;
  hint.Msg().dwValue = value;
  UpdateAllViews(nullptr, 0, &hint);
  return 1;
}

bool CPlugDoc::StatusText(int pane, std::string_view text) {
  for (IClientView* view : Views()) {
    auto* framed = dynamic_cast<IFramedView*>(view);
    if (IStatusBarHost* bar = framed ? framed->FrameStatusBar() : nullptr)
      return bar->SetPaneText(pane, text);
  }
  return false;
}

void CPlugDoc::SendToViews(UINT message, WPARAM wParam, LPARAM lParam) {
  for (IClientView* view : Views()) sys::SendMessage(view->MessageWindow(), message, wParam, lParam);
}

void CPlugDoc::ViewNotification(BYTE value) { SendToViews(kMsgViewNotify, 0, value); }

void CPlugDoc::ViewPosition(int a, int b, BYTE c) {
  // The mask keeps the sign bits of a negative a out of b's half: a = -1 and b = 2 give
  // 0x0002FFFF.
  const auto packed = static_cast<std::uint32_t>(b) << 16 | (static_cast<std::uint32_t>(a) & 0xFFFF);
  SendToViews(kMsgViewPosition, c, static_cast<LPARAM>(packed));
}

} // namespace pluginclients
