#pragma once
// CBaseDoc, the control variant: the document of a control's panel. It is a member object of
// its control (never deleted by the framework when its last view closes), keeps a lock for the
// player's callbacks on other threads, and knows its control and its panel view.

#include "platform/com/WinTypes.h"
#include "platform/sys/CriticalSection.h"

namespace transport {

class CBaseCtrl;
class CBaseView;
class CMultiDocTemplate;

class CBaseDoc {
 public:
  CBaseDoc() = default;
  /// Leaves the template's document list.
  virtual ~CBaseDoc();
  CBaseDoc(const CBaseDoc&) = delete;
  CBaseDoc& operator=(const CBaseDoc&) = delete;

  /// The new-document step; TRUE. [UI thread]
  virtual BOOL OnNewDocument() { return TRUE; }

  /// The document's lock. [any thread]
  void Lock() { m_cs.Enter(); }
  void Unlock() { m_cs.Leave(); }

  /// The owning control, set by the concrete control; null until then. Not owned.
  CBaseCtrl* m_pCtrl = nullptr;
  /// The panel view while it exists; set by the view. Not owned.
  CBaseView* m_pView = nullptr;

 private:
  friend class CMultiDocTemplate;
  sys::CriticalSection m_cs;
  CMultiDocTemplate* m_pTemplate = nullptr;
};

} // namespace transport
