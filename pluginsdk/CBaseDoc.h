#pragma once
// CBaseDoc: the document base of every plug-in. A component object that lives by its
// references: the host's release of the last one deletes it, and while it lives it counts as
// an object of its module, so the module stays loaded (DllCanUnloadNow answers S_FALSE). It
// has a document lock and answers IBaseDocAccess, through which its page and view find it.
//
// A plug-in document that answers more interfaces derives from them as well and declares its
// IUnknown with ZOLM_DOCUMENT_INTERFACES (below), naming its base document and the new
// interfaces:
//
//   class CMixerDoc : public pluginsdk::CExtDoc, public IPersistStream {
//     ZOLM_DOCUMENT_INTERFACES(pluginsdk::CExtDoc, IPersistStream)
//     ...
//   };

#include "platform/archive/CObject.h"
#include "platform/com/ComObject.h"
#include "platform/sys/CriticalSection.h"
#include "pluginsdk/IBaseDocAccess.h"

namespace pluginsdk {

class CBaseDoc : public com::ComObject<IBaseDocAccess>, public CObject {
  DECLARE_DYNCREATE(CBaseDoc)

 public:
  CBaseDoc() = default;

  // IBaseDocAccess
  HRESULT GetDocument(CBaseDoc** document) override;
  /// Sets the page view for the plug-in's own code too; S_OK. [UI thread]
  HRESULT AttachPageView(CBaseView* view) override;

  /// The view of the plug-in's page while one exists, else null. [any thread]
  CBaseView* GetPageView() const;

  /// The document lock: guards the page view here and the song time and format of CExtDoc.
  /// Hold it only to copy a value. [any thread]
  sys::CriticalSection& DocumentLock() const { return m_lock; }

 protected:
  ~CBaseDoc() override = default;

  /// For FinalRelease of a document whose sinks the player's connection points hold without
  /// counting them (one released while advised would be called after it was freed): while
  /// `connected`, runs `disconnect` under a reference of its own and answers true; the release
  /// at its end comes back to FinalRelease, not connected, and deletes the document. Else false.
  template <class Disconnect>
  bool DisconnectBeforeDeletion(bool connected, Disconnect disconnect) {
    if (!connected || m_finalDisconnect) return false;
    m_finalDisconnect = true;
    CBaseDoc::AddRef();
    disconnect();
    CBaseDoc::Release();
    return true;
  }

 private:
  mutable sys::CriticalSection m_lock;
  CBaseView* m_pageView = nullptr;
  bool m_finalDisconnect = false;
};

namespace internal {

/// Answers `iid` from the interfaces I (or the bases in their chains, IUnknown excepted) of
/// `document`, with a reference added; false when none of them is asked for.
template <class... I, class Document>
bool QueryListed(Document* document, REFIID iid, void** object) {
  if (iid == IID_IUnknown) return false;
  auto one = [&](auto* cast) {
    *object = cast;
    document->AddRef();
    return true;
  };
  return ((com::internal::ChainHas<I>(iid) && one(static_cast<I*>(document))) || ...);
}

} // namespace internal

} // namespace pluginsdk

/// Declares the IUnknown of a document class that derives from `BaseDocument` and from the
/// further interfaces listed: QueryInterface answers those, then what the base answers; the
/// reference count is the base's. Use inside the class body.
#define ZOLM_DOCUMENT_INTERFACES(BaseDocument, ...)                                      \
 public:                                                                                \
  HRESULT QueryInterface(REFIID iid, void** object) override {                          \
    if (!object) return E_POINTER;                                                      \
    *object = nullptr;                                                                  \
    if (::pluginsdk::internal::QueryListed<__VA_ARGS__>(this, iid, object)) return S_OK; \
    return BaseDocument::QueryInterface(iid, object);                                   \
  }                                                                                     \
  ULONG AddRef() override { return BaseDocument::AddRef(); }                            \
  ULONG Release() override { return BaseDocument::Release(); }
