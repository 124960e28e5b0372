#pragma once
// How the database documents tell their views (the pages) of changes, and the lock the pages
// hold while they create and destroy their windows.

#include "platform/sys/CriticalSection.h"

#include <algorithm>
#include <vector>

namespace devicedb {

/// View update hints of the database documents.
enum ViewHint : int {
  kHintDevice = 4096,
  kHintVoice = 4097,
  kHintController = 4098,
  kHintSysex = 4099,
  kHintPreset = 4100,
};

/// A view of a database document: told of each change by its hint.
class IDocumentView {
 public:
  virtual ~IDocumentView() = default;
  virtual void OnDocumentUpdate(int hint) = 0;
};

/// What a database document shares with its pages: its views and its lock. [UI thread]
class ViewedDocument {
 public:
  /// The lock the pages take around making and destroying their windows; the document's own
  /// methods do not take it.
  sys::CriticalSection& Lock() { return m_lock; }

  /// Views told of changes (not owned; a view removes itself before it goes).
  void AddView(IDocumentView* view) { m_views.push_back(view); }
  void RemoveView(IDocumentView* view) { std::erase(m_views, view); }

 protected:
  ~ViewedDocument() = default;

  /// Tells every view of `hint` (a view may remove itself meanwhile).
  void UpdateViews(int hint) {
    const std::vector<IDocumentView*> views = m_views;
    for (IDocumentView* view : views)
      if (std::find(m_views.begin(), m_views.end(), view) != m_views.end())
        view->OnDocumentUpdate(hint);
  }

 private:
  sys::CriticalSection m_lock;
  std::vector<IDocumentView*> m_views;
};

} // namespace devicedb
