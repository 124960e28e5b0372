/*
 * Carries a host's calls to the widget that does the work, which exists between
 * CreateControlWindow and DestroyControlWindow. The widget is held by a QPointer, which turns null
 * however the widget is deleted, so a null m_control is the one sign of "no window". Members that
 * need the widget check their arguments first and then that pointer.
 */
#include "content/navcontrol/PathpaneControl.h"

#include "content/navcontrol/CPathpaneCtrl.h"
#include "content/navcontrol/ControlPicture.h"
#include "platform/com/Border.h"

namespace navcontrol {
namespace {

// A RECT gives its right and bottom edges, a QRect its width and height: {10, 20, 210, 320}
// becomes 200 x 300 at (10, 20).
QRect RectOf(const RECT& rect) {
  return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

} // namespace

PathpaneControl::PathpaneControl() : PathpaneControl(PathpaneServices::System()) {}

PathpaneControl::PathpaneControl(PathpaneServices services) : m_services(std::move(services)) {}

// If the host's widget went first it deleted this child too; the pointer is then null and the
// delete does nothing.
PathpaneControl::~PathpaneControl() { delete m_control.data(); }

HRESULT PathpaneControl::CreateControlWindow(HWND parent, const RECT* rect, HWND* window) {
  if (!rect || !window) return E_POINTER;
  auto* parentWidget = reinterpret_cast<QWidget*>(parent);
  if (!parentWidget) return E_INVALIDARG;
  if (m_control) return E_UNEXPECTED;
  return com::CallAtBorder([&] {
    m_control = new CPathpaneCtrl(parentWidget, m_services);
    m_control->setGeometry(RectOf(*rect));
    m_control->show();
    *window = reinterpret_cast<HWND>(m_control.data());
    return S_OK;
  });
}

HRESULT PathpaneControl::SetControlRect(const RECT* rect) {
  if (!rect) return E_POINTER;
  if (!m_control) return E_UNEXPECTED;
  m_control->setGeometry(RectOf(*rect));
  return S_OK;
}

HRESULT PathpaneControl::DestroyControlWindow() {
  if (!m_control) return S_FALSE;
  // Deleting the widget also clears m_control, so a second call returns S_FALSE and a new window
  // can be made.
  delete m_control.data();
  return S_OK;
}

HRESULT PathpaneControl::GetPictureProperty(int dispId, VARIANT* value) {
  if (!value) return E_POINTER;
  const int entry = ImageEntryOfProperty(dispId);
  if (entry < 0) return DISP_E_MEMBERNOTFOUND;
  if (!m_control) return E_UNEXPECTED;
  return com::CallAtBorder([&] {
    VariantInit(value);
    value->vt = VT_DISPATCH;
    // Detach passes the reference to the variant, and the caller's VariantClear releases it.
    value->punkVal = com::MakeObject<ControlPicture>(m_control->Images().Bitmap(entry)).Detach();
    return S_OK;
  });
}

HRESULT PathpaneControl::PutPictureProperty(int dispId, const VARIANT* value) {
  const int entry = ImageEntryOfProperty(dispId);
  if (entry < 0) return DISP_E_MEMBERNOTFOUND;
  if (!m_control) return E_UNEXPECTED;
  QImage bitmap;
  // A value that is no picture counts as success but changes neither the entry nor the modified
  // flag.
  if (!value || !BitmapOfPicture(*value, bitmap)) return S_OK;
  m_control->Images().Replace(entry, bitmap);
  m_control->SetModified();
  m_control->RefreshImages();
  return S_OK;
}

HRESULT PathpaneControl::GetNavigationObject(IUnknown** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  return S_OK;
}

HRESULT PathpaneControl::UpdateView() {
  // This only asks for a rebuild; the tree keeps its items until the next group refresh.
  if (m_control) m_control->Navigator().RequestRebuild();
  return S_OK;
}

HRESULT PathpaneControl::GetPages(CAUUID* pages) { return ListOnePage(pages, kClsidPathpanePropPage); }

} // namespace navcontrol
