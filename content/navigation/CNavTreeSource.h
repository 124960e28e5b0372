#pragma once
// The roots of the navigation trees the host browses: the catalogue's package tree (whole, or
// cut down to the listed packages) and a package's page tree. [one thread at a time]

#include "content/navigation/CPackageAccess.h"
#include "content/navigation/INavTreeNode.h"

#include <string>

namespace navigation {

/// The root kind whose tree holds only the packages in the package list.
inline constexpr int kListedPackagesRoot = 2;

class CNavTreeSource {
 public:
  CNavTreeSource() = default;
  virtual ~CNavTreeSource() = default;

  /// Points the source at the package bookkeeping (not owned).
  void SetPackageAccess(CPackageAccess* access) { m_access = access; }

  /// A node over the catalogue's package tree; for kind 2 over the tree of the listed
  /// packages. S_OK, or S_FALSE when there is no tree (or no package access).
  virtual HRESULT GetRootNode(int kind, INavTreeNode** node);
  /// A node over the page tree of the package's layout for `displayFormat`. S_OK, or S_FALSE
  /// when the package code or the page tree cannot be had. The kind changes nothing.
  virtual HRESULT GetChildNode(const std::string& guid, const std::string& displayFormat, int kind,
                               INavTreeNode** node);

 private:
  CPackageAccess* m_access = nullptr;
};

} // namespace navigation
