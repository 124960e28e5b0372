#pragma once
// CBaseView, the control variant: the panel's view inside its frame. It tells its document
// that it is the panel view while it exists. It draws nothing of its own. [UI thread]

#include <QWidget>

namespace transport {

class CBaseDoc;

class CBaseView : public QWidget {
 public:
  /// A view of `document` (may be null) inside `parent` (the frame).
  CBaseView(QWidget* parent, CBaseDoc* document);
  ~CBaseView() override;
  CBaseView(const CBaseView&) = delete;
  CBaseView& operator=(const CBaseView&) = delete;

  /// The view's document (not owned), or null.
  CBaseDoc* GetDocument() const { return m_document; }

 private:
  CBaseDoc* m_document;
};

} // namespace transport
