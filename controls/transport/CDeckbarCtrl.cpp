/*
 * Joins the transport bar's document to the page that hosts it. Properties arrive from a property
 * bag or from script, pass through the same two setters, and shape the panel that is built while
 * the control has a site. Loading and siting can come in either order: Load rebuilds the panel
 * only when sited, and SetSite builds it from whatever is stored. Connections and player calls go
 * on to the document.
 */
#include "controls/transport/CDeckbarCtrl.h"

#include "controls/transport/CBaseCtrlApp.h"
#include "controls/transport/CDeckbarView.h"
#include "controls/transport/DeckbarLayout.h"
#include "controls/host/ControlProperties.h"
#include "pluginsdk/CPluginModuleApp.h"

#include <QDesktopServices>
#include <QResizeEvent>
#include <QUrl>

#include <filesystem>

namespace transport {

namespace {

constexpr LONG kDispPanelPattern = 1;
constexpr LONG kDispFirstPicture = 2;  ///< 2 .. 5: the picture properties in their order
constexpr LONG kDispShowHelp = 6;

constexpr pagehost::ScriptMember kMembers[] = {
    {"PanelPattern", kDispPanelPattern, pagehost::ScriptMemberKind::Property, VT_I2},
    {"PlayButtonBitmapUp", kDispFirstPicture + kPlayButtonUp, pagehost::ScriptMemberKind::Property, VT_BSTR},
    {"PlayButtonBitmapDown", kDispFirstPicture + kPlayButtonDown, pagehost::ScriptMemberKind::Property, VT_BSTR},
    {"StopButtonBitmapUp", kDispFirstPicture + kStopButtonUp, pagehost::ScriptMemberKind::Property, VT_BSTR},
    {"StopButtonBitmapDown", kDispFirstPicture + kStopButtonDown, pagehost::ScriptMemberKind::Property, VT_BSTR},
    {"ShowHelp", kDispShowHelp, pagehost::ScriptMemberKind::Method, VT_BOOL},
};

/// The property names of the four pictures, as the page's parameters spell them.
constexpr const wchar_t* kPictureNames[kPicturePropertyCount] = {
    L"PlayButtonBitmapUp", L"PlayButtonBitmapDown", L"StopButtonBitmapUp", L"StopButtonBitmapDown"};

/// The pattern a missing PanelPattern parameter reads as; it maps to 0.
constexpr short kMissingPattern = -1;

bool IsPictureProperty(LONG dispId) {
  return dispId >= kDispFirstPicture && dispId < kDispFirstPicture + kPicturePropertyCount;
}

} // namespace

CDeckbarCtrl::CDeckbarCtrl() {
  SetControllingUnknown(static_cast<IMPInitialise*>(this));
  m_document.m_pCtrl = this;
  // The callbacks read the members when called, so the document gets current property values, not
  // copies taken at construction.
  m_document.SetOwner({static_cast<IMPInitialise*>(this), [this] { return m_nPanelPattern; },
                       [this](int which) { return m_pictureTexts[which]; }});
  hide();
}

CDeckbarCtrl::~CDeckbarCtrl() {
  m_document.MPDisconnect();
  // The frame must go while m_document still exists, because a CBaseView writes to its document in
  // its destructor. Left to QWidget's destructor, the frame would be deleted only after the
  // control's members.
  delete m_pFrame.data();
}

HRESULT CDeckbarCtrl::QueryInterface(REFIID iid, void** object) {
  if (object && iid == IID_IObjectSafety) {
    *object = ObjectSafety();
    // The reference is counted on the control, which is also where the safety interface's Release
    // ends up.
    AddRef();
    return S_OK;
  }
  return ComObject::QueryInterface(iid, object);
}

HRESULT CDeckbarCtrl::GetClassID(CLSID* classId) {
  if (!classId) return E_POINTER;
  *classId = kClsidDeckbar;
  return S_OK;
}

HRESULT CDeckbarCtrl::MPConnect(IUnknown* player, IMPAsyncOutput*, _MPINITIALISE_MODE mode, DWORD, DWORD*) {
  return m_document.MPConnect(player, mode, this, this);
}

void CDeckbarCtrl::SetPanelPattern(int value) { m_nPanelPattern = MapPanelPattern(value); }

void CDeckbarCtrl::SetPictureText(int which, std::wstring text) {
  if (which < 0 || which >= kPicturePropertyCount) return;
  if (text.size() > kMaxPictureText) text.resize(kMaxPictureText);
  m_pictureTexts[which] = std::move(text);
}

HRESULT CDeckbarCtrl::GetMembers(const pagehost::ScriptMember** members, UINT* count) {
  return pagehost::ListMembers(kMembers, members, count);
}

HRESULT CDeckbarCtrl::GetProperty(LONG dispId, VARIANT* value) {
  if (!value) return E_POINTER;
  // This frees whatever the variant held, so the caller must pass an initialised one. It is left
  // empty when the id turns out to be unknown.
  VariantClear(value);
  if (dispId == kDispPanelPattern) {
    value->vt = VT_I2;
    value->iVal = m_nPanelPattern;
    return S_OK;
  }
  if (!IsPictureProperty(dispId)) return DISP_E_MEMBERNOTFOUND;
  value->vt = VT_BSTR;
  return pagehost::TextToBstr(m_pictureTexts[dispId - kDispFirstPicture], &value->bstrVal);
}

HRESULT CDeckbarCtrl::PutProperty(LONG dispId, const VARIANT* value) {
  if (!value) return E_POINTER;
  if (dispId == kDispPanelPattern) {
    // Types are matched exactly, not converted: a VT_I4 number is refused even if its value would
    // fit.
    if (value->vt != VT_I2) return DISP_E_TYPEMISMATCH;
    // Mapped as on loading, so that no other value reaches the layout; the panel is laid out
    // again only when the properties are loaded.
    SetPanelPattern(value->iVal);
    return S_OK;
  }
  if (!IsPictureProperty(dispId)) return DISP_E_MEMBERNOTFOUND;
  if (value->vt != VT_BSTR) return DISP_E_TYPEMISMATCH;
  SetPictureText(dispId - kDispFirstPicture, pagehost::BstrToText(value->bstrVal));
  return S_OK;
}

HRESULT CDeckbarCtrl::CallMethod(LONG dispId, const VARIANT*, UINT, VARIANT* result) {
  if (dispId != kDispShowHelp) return DISP_E_MEMBERNOTFOUND;
  const BOOL shown = ShowHelp();
  if (result) {
    VariantClear(result);
    result->vt = VT_BOOL;
    // Automation's true is VARIANT_TRUE (-1), not the BOOL value 1.
    result->boolVal = shown ? VARIANT_TRUE : VARIANT_FALSE;
  }
  return S_OK;
}

HRESULT CDeckbarCtrl::Load(IPropertyBag* bag, IUnknown*) {
  if (!bag) return E_POINTER;
  VARIANT value;
  for (int which = 0; which < kPicturePropertyCount; ++which) {
    if (!pagehost::ReadBagValue(bag, kPictureNames[which], VT_BSTR, &value)) {
      // A picture missing from the bag is cleared, so a second load keeps nothing from the first.
      m_pictureTexts[which].clear();
      continue;
    }
    SetPictureText(which, pagehost::BstrToText(value.bstrVal));
    // BstrToText has already made a separate text, so the string read from the bag can be freed.
    // The VT_I2 value read below owns no memory.
    VariantClear(&value);
  }
  SetPanelPattern(pagehost::ReadBagValue(bag, L"PanelPattern", VT_I2, &value) ? value.iVal : kMissingPattern);
  if (m_sited) CreatePanel();
  return S_OK;
}

HRESULT CDeckbarCtrl::SetSite(const pagehost::PageControlSite* site) {
  // Every call first undoes the previous site, including a move straight to another one. A site
  // without a parent therefore leaves the control unsited.
  delete m_pFrame.data();
  m_document.SetFetcher(nullptr);
  m_sited = false;
  if (!site) {
    hide();
    setParent(nullptr);
    return S_OK;
  }
  if (!site->parent) return E_INVALIDARG;
  setParent(site->parent);
  m_document.SetFetcher(site->fetcher);
  // Sized before the panel is made, because CreateFrame copies the control's current width and
  // height to the frame.
  resize(sizeHint());
  m_sited = true;
  CreatePanel();
  show();
  return S_OK;
}

QWidget* CDeckbarCtrl::GetWidget() { return m_sited ? this : nullptr; }

void CDeckbarCtrl::CreatePanel() {
  delete m_pFrame.data();
  // Without a module object of this type the frame stays null; SetSite and Load still succeed,
  // with no panel shown.
  auto* app = dynamic_cast<CBaseCtrlApp*>(pluginsdk::ModuleApp());
  m_pFrame = app ? app->CreateFrame(this, &m_document) : nullptr;
}

QSize CDeckbarCtrl::sizeHint() const {
  const QSize panel = transport::PanelSize(m_nPanelPattern, QSize());
  // If the stored pattern yields no size without a picture, pattern 0's size stands in, so the
  // control does not start out empty.
  return panel.isEmpty() ? transport::PanelSize(0, QSize()) : panel;
}

void CDeckbarCtrl::resizeEvent(QResizeEvent* event) {
  // The frame goes first: ResizeFrame places the view itself and would undo the fit if it ran
  // afterwards.
  CBaseCtrl::resizeEvent(event);
  if (m_pFrame)
    if (auto* view = dynamic_cast<CDeckbarView*>(m_pFrame->GetActiveView())) view->FitToClient(event->size());
}

BOOL CDeckbarCtrl::ShowHelp() {
  const pluginsdk::CPluginModuleApp* app = pluginsdk::ModuleApp();
  std::string name = DeckbarString(kStrHelpFile);
  if (!app || name.empty()) return FALSE;
  // The file's name begins with the separator the platform's paths use.
  if (name.front() == '\\') name.erase(0, 1);
  // On Windows a name that still began with a backslash would count as rooted, and the join would
  // drop the module's folder.
  const std::filesystem::path help = std::filesystem::path(app->ModuleFolder()) / name;
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(help.string()))) ? TRUE : FALSE;
}

} // namespace transport
