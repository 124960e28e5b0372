#pragma once
// The navigation tree the navigation control browses, and whether a web address may be shown
// in the view. [UI thread]

#include "content/navigation/INavTreeNode.h"
#include "platform/com/Bstr.h"
#include "platform/com/Unknown.h"

struct IPathwardenTree : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{57D68CB7-EDCD-47BE-A046-BCCE6C2DB1D1}");

  /// Kind 2: the packages in the package list; any other kind: the catalogue's package tree.
  virtual HRESULT GetRootNode(int kind, INavTreeNode** root) = 0;
  /// The page tree of one package layout.
  virtual HRESULT GetChildNode(BSTR packageGUID, BSTR displayFormat, int kind, INavTreeNode** node) = 0;

 protected:
  ~IPathwardenTree() = default;
};

struct IPathwardenUrlPolicy : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{31767681-A07F-4E2D-A12B-33EB68EA2E7A}");

  /// Whether an http or https address's host is in the catalogue's permitted domains.
  virtual HRESULT IsPermittedURL(BSTR url, BOOL* permitted) = 0;
  /// No behaviour: E_NOTIMPL.
  virtual HRESULT Reserved(BSTR first, BSTR second) = 0;

 protected:
  ~IPathwardenUrlPolicy() = default;
};
