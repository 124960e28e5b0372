// CBasePropPage: the page object and its IPropertyPage methods.
#include "pluginsdk/CBasePropPage.h"

#include "pluginsdk/CBaseView.h"
#include "pluginsdk/internal/PageFrame.h"

#include <QApplication>
#include <QScrollBar>
#include <QStyleHints>

namespace pluginsdk {

namespace {

constexpr SIZE kDefaultPageSize{632, 400};
constexpr DWORD kHelpContext = 3;

} // namespace

int GetMouseWheelScrollLines() { return QGuiApplication::styleHints()->wheelScrollLines(); }

CBasePropPage::CBasePropPage() : PropertyPageBase(qtwindow::SiteRule::OneAtATime) {}

CBasePropPage::~CBasePropPage() {
  // The frame goes while the page it calls back is still whole.
  delete m_widget.data();
  // Released after the frame, because the view's destructor still reaches the document through
  // this access to detach itself. m_widget is null when the host's widget destroyed the frame
  // first, and deleting null does nothing.
  if (m_docAccess) m_docAccess->Release();
}

ViewClass CBasePropPage::GetViewClass() { return nullptr; }

QWidget* CBasePropPage::GetWindow() const { return m_widget.data(); }

CBaseView* CBasePropPage::GetActiveView() const {
  // The cast relies on MakeWidget creating a PageFrame; an override that makes another widget
  // breaks this, GetScrollBar and OnActivated.
  return m_widget ? static_cast<internal::PageFrame*>(m_widget.data())->View() : nullptr;
}

QScrollBar* CBasePropPage::GetScrollBar(int bar) const {
  return m_widget ? static_cast<internal::PageFrame*>(m_widget.data())->Bar(bar) : nullptr;
}

bool CBasePropPage::QueryDocAccess(IBaseDocAccess** access) const {
  if (!access) return false;
  *access = nullptr;
  if (!m_docAccess) return false;
  return SUCCEEDED(m_docAccess->QueryInterface(IBaseDocAccess::kIid,
                                               reinterpret_cast<void**>(access)));
}

QWidget* CBasePropPage::MakeWidget(QWidget* parent) { return new internal::PageFrame(*this, parent); }

HRESULT CBasePropPage::CheckActivation(QWidget* parent, const RECT* rect) const {
  // Checked first, so a second activation answers E_UNEXPECTED even with a null rectangle.
  if (m_widget) return E_UNEXPECTED;
  if (!rect) return E_POINTER;
  return parent ? S_OK : E_UNEXPECTED;
}

void CBasePropPage::OnActivated(const RECT* rect) {
  auto* frame = static_cast<internal::PageFrame*>(m_widget.data());
  // The view has to be in the frame before the sizes are set, since setting them also places the
  // view.
  if (ViewClass create = GetViewClass()) frame->SetView(create(frame));
  // A rectangle from (10, 10) to (360, 260) gives 350 x 250 as both total and view size, so at
  // first there is nothing to scroll.
  const int width = rect->right - rect->left;
  const int height = rect->bottom - rect->top;
  if (IsScrollingEnabled())
    SetScrollSizes(width, height, width, height, true);
  else
    OnFrameResized();
  if (CBaseView* view = frame->View()) view->show();
  frame->show();
}

HRESULT CBasePropPage::Deactivate() {
  if (!m_widget) return E_UNEXPECTED;
  return PropertyPageBase::Deactivate();
}

qtwindow::PageDescription CBasePropPage::Describe() const {
  qtwindow::PageDescription description;
  description.size = WidgetSizeOr(kDefaultPageSize);
  description.helpContext = kHelpContext;
  return description;
}

HRESULT CBasePropPage::SetObjects(ULONG count, IUnknown** objects) {
  if (count == 0) {
    if (m_docAccess) m_docAccess->Release();
    m_docAccess = nullptr;
    return S_OK;
  }
  if (count != 1) return E_UNEXPECTED;
  if (!objects || !objects[0]) return E_POINTER;
  IBaseDocAccess* access = nullptr;
  // The new object is asked before the old access is released, so a refusal leaves the page with
  // the document it had, and passing the same document again cannot drop its last reference in
  // between.
  if (FAILED(objects[0]->QueryInterface(IBaseDocAccess::kIid, reinterpret_cast<void**>(&access))) ||
      !access)
    return E_NOINTERFACE;
  if (m_docAccess) m_docAccess->Release();
  // Keeps the reference QueryInterface added; the next SetObjects or the destructor gives it back.
  m_docAccess = access;
  return S_OK;
}

HRESULT CBasePropPage::Show(UINT command) {
  // Without a frame the command is not judged here; the base answers instead, so a missing frame
  // is reported ahead of a bad command.
  if (m_widget && !IsShowCommand(command)) return E_INVALIDARG;
  return PropertyPageBase::Show(command);
}

HRESULT CBasePropPage::Move(const RECT* rect) {
  if (const HRESULT hr = MoveActive(rect); FAILED(hr)) return hr;
  // A hidden frame gets its resize event only when shown; the layout must follow at once.
  if (IsScrollingEnabled())
    UpdateScrollBars();
  else
    OnFrameResized();
  return S_OK;
}

HRESULT CBasePropPage::Help(LPCOLESTR) { return E_UNEXPECTED; }

HRESULT CBasePropPage::TranslateAccelerator(MSG*) { return m_widget ? E_NOTIMPL : E_UNEXPECTED; }

} // namespace pluginsdk
