/*
 * Bundles the given access, catalogue, store and library maker with a browser view and builds the
 * navigation manager from them.
 */
#include "content/pages/e2e/NavigationManagerMaker.h"

#include "content/pathwarden/CPathwardenOb.h"
#include "content/pathwardenview/ViewServices.h"

namespace pages::testing {

com::ComPtr<IUnknown> MakeNavigationManager(std::unique_ptr<navigation::CPackageAccess> access,
                                            com::ComPtr<IListreader> catalog, com::ComPtr<IPackageStore> store,
                                            std::function<com::ComPtr<ICrateshelfAccess>()> newLibrary) {
  pathwarden::PathwardenServices services;
  services.access = std::move(access);
  services.catalog = std::move(catalog);
  services.store = std::move(store);
  services.newLibrary = std::move(newLibrary);
  // Must come before the services are moved into the manager, so that what it adds goes with them.
  pathwardenview::AddBrowserView(services);
  const com::ComPtr<pathwarden::CPathwardenOb> manager = com::MakeObject<pathwarden::CPathwardenOb>(std::move(services));
  // Callers get only IUnknown and reach the other interfaces through QueryInterface.
  return com::ComPtr<IUnknown>(static_cast<IPathwarden*>(manager.Get()));
}

} // namespace pages::testing
