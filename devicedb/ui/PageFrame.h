#pragma once
// The frame of an active page and the base of the views inside it. The frame holds one view
// on the page's document; the view is told of the document's changes by their hints, and
// reaches the page (its site) through the page object. [UI thread]

#include "devicedb/DocumentViews.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Unknown.h"

#include <QWidget>

namespace devicedb::ui {

class CDMPropPage;
class PageView;

class PageFrame final : public QWidget {
 public:
  using MakeView = PageView* (*)(CDMPropPage& page, QWidget* frame);

  /// A hidden frame under `parent`, holding `document` alive while it lives.
  PageFrame(QWidget* parent, CDMPropPage& page, MakeView makeView, com::ComPtr<IUnknown> document);
  ~PageFrame() override;

  /// Makes the view, gives it its initial update and shows the frame.
  void InitialUpdate();

  PageView* View() const { return m_view; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  CDMPropPage& m_page;
  MakeView m_makeView;
  com::ComPtr<IUnknown> m_document;
  PageView* m_view = nullptr;
};

/// A form view of a page: built in code, attached to the document while it lives.
class PageView : public QWidget, public IDocumentView {
 public:
  PageView(CDMPropPage& page, QWidget* frame);
  ~PageView() override;

  /// Reads the document and fills the controls, once the view has its size.
  virtual void OnInitialUpdate() = 0;
  /// The document changed: `hint` says what.
  virtual void OnUpdate(int hint) = 0;

  void OnDocumentUpdate(int hint) override { OnUpdate(hint); }

 protected:
  /// Tells the page site of a change (3 after every change pushed to the document).
  void NotifySiteStatus(DWORD flags);
  /// The site's locale, when it gives one.
  bool GetSiteLocale(DWORD& locale);
  ViewedDocument& Document() const { return m_document; }

  /// The change flags a view reports after each edit.
  static constexpr DWORD kChanged = 3;

 private:
  CDMPropPage& m_page;
  ViewedDocument& m_document;
};

/// The PageFrame::MakeView of a view class made from the page and the frame.
template <class View>
PageView* MakeViewOf(CDMPropPage& page, QWidget* frame) {
  return new View(page, frame);
}

} // namespace devicedb::ui
