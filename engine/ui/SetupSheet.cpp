/*
 * Runs the life of a sheet's pages: they are added first, SetActivePage starts the sheet, and from
 * then on a tab change activates the page it shows. A page's m_activated flag records that it was
 * filled, and OK, Cancel and window activation pass over pages without it, so controls that were
 * never filled are not applied.
 */
#include "engine/ui/SetupSheet.h"

#include "widgets/DialogButtons.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace engineui {

SetupSheet::SetupSheet(const QString& title, QWidget* parent) : QDialog(parent), m_tabs(new QTabWidget) {
  setWindowTitle(title);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_tabs);
  auto* buttons = OkCancelButtons(*this);
  layout->addWidget(buttons);
  // Pages fill when shown, from the start page on; adding them shows none yet.
  QObject::connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
    // Adding the first tab already makes it current and emits this signal; without the check page
    // 0 would be filled even when another page is the start page.
    if (m_started) Activate(index);
  });
}

void SetupSheet::AddPage(SetupPage* page, const QString& caption) {
  m_pages.push_back(page);
  m_tabs->addTab(page, caption);
}

void SetupSheet::SetActivePage(int index) {
  if (index < 0 || index >= int(m_pages.size())) index = 0;
  m_started = true;
  m_tabs->setCurrentIndex(index);
  // No signal comes when the index is already current, as with page 0, so the page is activated
  // here too. If the signal did come, Activate returns early the second time.
  Activate(index);
}

SetupPage* SetupSheet::Page(int index) const {
  return index >= 0 && index < int(m_pages.size()) ? m_pages[std::size_t(index)] : nullptr;
}

void SetupSheet::Activate(int index) {
  SetupPage* page = Page(index);
  if (!page || page->m_activated) return;
  // Set before the call, so that a tab change made inside OnActivate cannot enter it again for
  // this page.
  page->m_activated = true;
  page->OnActivate();
}

void SetupSheet::accept() {
  // OK on a sheet that was never started still fills and applies the first page.
  if (!m_started) SetActivePage(0);
  for (SetupPage* page : m_pages)
    if (page->Activated() && !page->OnOK()) {
      // Pages before the refusing one have been applied by now, and their OnOK runs again at the
      // next OK.
      m_tabs->setCurrentWidget(page);
      return;
    }
  QDialog::accept();
}

void SetupSheet::reject() {
  for (SetupPage* page : m_pages)
    if (page->Activated()) page->OnCancel();
  QDialog::reject();
}

void SetupSheet::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // The event comes both when the window gains and when it loses activation; only the gain is
  // passed on.
  if (event->type() != QEvent::ActivationChange || !isActiveWindow()) return;
  for (SetupPage* page : m_pages)
    if (page->Activated()) page->OnSheetActivated();
}

} // namespace engineui
