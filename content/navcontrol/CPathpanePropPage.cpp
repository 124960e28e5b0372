/*
 * Supplies the control's single property page, which shows one fixed text and edits nothing. The
 * base class drives it through the overrides: CheckActivation vets the call, MakeWidget builds the
 * content and OnActivated shows it.
 */
#include "content/navcontrol/CPathpanePropPage.h"

#include "content/navcontrol/PaneLook.h"

#include <QLabel>

namespace navcontrol {
namespace {

constexpr wchar_t kTitle[] = L"General";
constexpr SIZE kPageSize{250, 62};

} // namespace

HRESULT CPathpanePropPage::CheckActivation(QWidget* parent, const RECT* rect) const {
  if (!parent || !rect) return E_POINTER;
  // An existing widget means that the page is already active, so a second activation is refused.
  return m_widget ? E_UNEXPECTED : S_OK;
}

QWidget* CPathpanePropPage::MakeWidget(QWidget* parent) {
  auto* window = new QWidget(parent);
  window->setObjectName(QStringLiteral("200"));
  auto* placeholder = new QLabel(QStringLiteral("This control has no settings."), window);
  placeholder->setFont(PanePointFont(8.5));
  placeholder->move(10, 10);
  return window;
}

void CPathpanePropPage::OnActivated(const RECT*) { m_widget->show(); }

qtwindow::PageDescription CPathpanePropPage::Describe() const {
  qtwindow::PageDescription description;
  description.title = kTitle;
  description.size = kPageSize;
  return description;
}

HRESULT CPathpanePropPage::SetObjects(ULONG, IUnknown**) { return S_OK; }

HRESULT CPathpanePropPage::Move(const RECT* rect) {
  // The null test comes first, so MoveActive is handed a real rectangle.
  if (!rect) return E_POINTER;
  return MoveActive(rect);
}

} // namespace navcontrol
