#pragma once
// CMultiDocTemplate: the document template of a control module: the list of its documents and
// the factories of the panel's frame and view. [UI thread]

#include <vector>

class QWidget;

namespace transport {

class CBaseDoc;
class CBaseFrame;
class CBaseView;

/// Creates the frame of a panel under `parent`.
using FrameClass = CBaseFrame* (*)(QWidget* parent);
/// Creates the view of `document` inside `frame`.
using ViewClass = CBaseView* (*)(CBaseFrame* frame, CBaseDoc* document);

/// The FrameClass of a frame type constructed from its parent.
template <class Frame>
CBaseFrame* CreateFrameOf(QWidget* parent) {
  return new Frame(parent);
}
/// The ViewClass of a view type constructed from its frame and document.
template <class View>
CBaseView* CreateViewOf(CBaseFrame* frame, CBaseDoc* document) {
  return new View(frame, document);
}

class CMultiDocTemplate {
 public:
  CMultiDocTemplate(unsigned resourceId, FrameClass frameClass, ViewClass viewClass);
  /// Every document still listed leaves the list.
  ~CMultiDocTemplate();
  CMultiDocTemplate(const CMultiDocTemplate&) = delete;
  CMultiDocTemplate& operator=(const CMultiDocTemplate&) = delete;

  /// Lists `document` (once); a document of another template leaves that one first.
  void AddDocument(CBaseDoc* document);
  void RemoveDocument(CBaseDoc* document);
  const std::vector<CBaseDoc*>& Documents() const { return m_documents; }

  /// A new frame under `parent` with its view of `document`; null when none was made.
  CBaseFrame* CreateNewFrame(QWidget* parent, CBaseDoc* document) const;
  unsigned ResourceId() const { return m_resourceId; }

 private:
  unsigned m_resourceId;
  FrameClass m_frameClass;
  ViewClass m_viewClass;
  std::vector<CBaseDoc*> m_documents;
};

} // namespace transport
