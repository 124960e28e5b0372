#pragma once
// Makes the real navigation manager with its browser view for the end-to-end tests. Its header
// names window handles apart from the page manager's, so it is made in a file of its own.

#include "platform/com/ComPtr.h"
#include "platform/com/Unknown.h"

#include <functional>
#include <memory>

struct IListreader;
struct IPackageStore;
struct ICrateshelfAccess;
namespace navigation {
class CPackageAccess;
}

namespace pages::testing {

/// The navigation manager over the bookkeeping `access`, the catalogue store `catalog`, the
/// package store `store` and the libraries `newLibrary` makes.
com::ComPtr<IUnknown> MakeNavigationManager(std::unique_ptr<navigation::CPackageAccess> access,
                                            com::ComPtr<IListreader> catalog, com::ComPtr<IPackageStore> store,
                                            std::function<com::ComPtr<ICrateshelfAccess>()> newLibrary);

} // namespace pages::testing
