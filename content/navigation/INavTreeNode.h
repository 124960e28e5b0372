#pragma once
// One node of the navigation tree that the navigation control shows: a group, package, page
// group, page or element on a page, with its title, package, URL and children on demand.

#include "platform/com/Bstr.h"
#include "platform/com/Unknown.h"

/// [UI thread]
struct INavTreeNode : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{C0D87B3B-62CE-4DBF-9E5C-4A27854BF7AA}");

  virtual HRESULT GetNodeKind(int* kind) = 0;
  virtual HRESULT GetViewState(int* state) = 0;
  /// S_FALSE (count untouched) for a node without element.
  virtual HRESULT GetChildCount(int* count) = 0;
  /// A new node for the child at `index`; S_FALSE and null when there is none.
  virtual HRESULT GetChild(int index, INavTreeNode** child) = 0;
  /// The child on the way to the package's PackageNode; S_FALSE when none; E_FAIL for a null out.
  virtual HRESULT FindPackageNode(BSTR packageGuid, INavTreeNode** child) = 0;
  virtual HRESULT GetTitle(BSTR* title) = 0;
  virtual HRESULT GetPackageGuid(BSTR* guid) = 0;
  virtual HRESULT GetUrl(BSTR* url) = 0;
  /// Element nodes: their ElementCode; other kinds: null and S_FALSE.
  virtual HRESULT GetElementCode(BSTR* code) = 0;
  virtual HRESULT GetPackageCode(BSTR* code) = 0;
  /// Sets 0; S_OK for a package node, S_FALSE otherwise.
  virtual HRESULT GetPackageFlag(int* flag) = 0;
  /// Three slots kept for the control's layout; they do nothing and return S_FALSE.
  virtual HRESULT ReservedSlot1(LONG first, LONG second) = 0;
  virtual HRESULT ReservedSlot2(LONG value) = 0;
  virtual HRESULT ReservedSlot3(LONG value) = 0;
};
