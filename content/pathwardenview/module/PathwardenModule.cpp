// The entry points of the module "Pathwarden": the navigation manager object with its HTML view.
#include "content/pathwarden/CPathwardenOb.h"
#include "content/pathwardenview/print/CTiffPrint.h"
#include "content/pathwardenview/ViewServices.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/ComModule.h"

namespace {

/// The system's navigation manager, whose view is a CNerbBrowserView and whose printing goes
/// to a QPrinter.
HRESULT CreateManager(REFIID iid, void** object) noexcept {
  if (!object) return E_POINTER;
  *object = nullptr;
  return com::CallAtBorder([&] {
    pathwarden::PathwardenServices services = pathwarden::PathwardenServices::System();
    pathwardenview::AddBrowserView(services);
    pathwardenview::AddPagePrinting(services);
    com::ComPtr<pathwarden::CPathwardenOb> manager = com::MakeObject<pathwarden::CPathwardenOb>(std::move(services));
    return manager->QueryInterface(iid, object);
  });
}

const com::ClassEntry kClasses[] = {
    {kClsidPathwardenOb, "Pathwarden.PathwardenOb.1", "Pathwarden.PathwardenOb", "Apartment",
     "Pathwarden Navigation Manager", &CreateManager},
};

} // namespace

ZOLM_COM_MODULE(kClasses)
