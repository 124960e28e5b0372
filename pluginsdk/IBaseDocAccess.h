#pragma once
// IBaseDocAccess: the framework's private way from a plug-in's page and view to its document.
// The page asks the object it edits for this interface; the view takes the document from it
// and registers itself as the document's page view.

#include "platform/com/Unknown.h"

namespace pluginsdk {

class CBaseDoc;
class CBaseView;

struct IBaseDocAccess : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{1B52FF40-3246-11D3-9314-00C0F028E9CB}");

  /// Writes the document object's own pointer (no reference added); E_POINTER for a null
  /// out pointer. [UI thread]
  virtual HRESULT GetDocument(CBaseDoc** document) = 0;
  /// Makes `view` the document's page view (null detaches), under the document lock; S_OK.
  /// [UI thread]
  virtual HRESULT AttachPageView(CBaseView* view) = 0;

 protected:
  ~IBaseDocAccess() = default;
};

} // namespace pluginsdk
