/*
 * Ties a view's life to its frame and to the document's list of views: the base view joins in its
 * constructor and leaves in its destructor, and the frame holds the document object throughout.
 */
#include "devicedb/ui/PageFrame.h"

#include "devicedb/ui/CDMPropPage.h"
#include "devicedb/ui/DialogLayout.h"

namespace devicedb::ui {

PageFrame::PageFrame(QWidget* parent, CDMPropPage& page, MakeView makeView,
                     com::ComPtr<IUnknown> document)
    : QWidget(parent), m_page(page), m_makeView(makeView), m_document(std::move(document)) {
  setFont(DialogFont());
  hide();
}

// Members are destroyed before ~QWidget deletes the children, so the view cannot be left to Qt's
// parent ownership.
PageFrame::~PageFrame() {
  // The view leaves the document before the frame lets the document go.
  delete m_view;
}

void PageFrame::InitialUpdate() {
  m_view = m_makeView(m_page, this);
  // The size comes first because a view may lay out its controls from rect() in OnInitialUpdate.
  m_view->setGeometry(rect());
  m_view->OnInitialUpdate();
  m_view->show();
  show();
}

void PageFrame::resizeEvent(QResizeEvent* event) {
  if (m_view) m_view->setGeometry(rect());
  QWidget::resizeEvent(event);
}

PageView::PageView(CDMPropPage& page, QWidget* frame)
    : QWidget(frame), m_page(page), m_document(*page.Document()) {
  setFont(DialogFont());
  m_document.AddView(this);
}

PageView::~PageView() { m_document.RemoveView(this); }

void PageView::NotifySiteStatus(DWORD flags) { m_page.NotifySiteStatus(flags); }

bool PageView::GetSiteLocale(DWORD& locale) { return m_page.GetSiteLocale(locale); }

} // namespace devicedb::ui
