#pragma once
// CBaseView: the view base of a plug-in's page. Created inside the page's frame (as the
// frame's view or deeper), it takes its document from the page's IBaseDocAccess and registers
// itself as the document's page view; when it goes it unregisters while the page still holds
// the access. A view made outside a page, or in a page without a document, runs without one:
// check GetDocument before use. [UI thread]

#include <QWidget>

namespace pluginsdk {

class CBaseDoc;
class CBasePropPage;

class CBaseView : public QWidget {
 public:
  /// Finds the page frame among `parent` and its ancestors and registers with its document.
  explicit CBaseView(QWidget* parent);
  /// Unregisters from the document when the page still holds its access.
  ~CBaseView() override;
  CBaseView(const CBaseView&) = delete;
  CBaseView& operator=(const CBaseView&) = delete;

  /// The plug-in's document (not counted), or null.
  CBaseDoc* GetDocument() const { return m_document; }
  /// The page the view lives in, or null.
  CBasePropPage* GetPage() const { return m_page; }

 private:
  CBasePropPage* m_page = nullptr;
  CBaseDoc* m_document = nullptr;
};

} // namespace pluginsdk
