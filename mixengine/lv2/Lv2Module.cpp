// zolmlv2fx: serves every usable LV2 plug-in of this machine as an in-process effect class.
// Registration writes one class key per plug-in (pointing at this module) and lists the
// plug-in among the installed effects; unregistration removes the keys of every class that
// points at this module, including plug-ins uninstalled since.
#include "mixengine/lv2/Lv2Catalog.h"
#include "mixengine/lv2/Lv2Effect.h"
#include "platform/com/Border.h"
#include "platform/com/ComModule.h"
#include "platform/registry/Registry.h"
#include "platform/registry/Transaction.h"
#include "platform/sys/ModulePath.h"

namespace {

constexpr const char* kClassRoot = "Software\\Classes\\CLSID\\";
constexpr const char* kEffectList = "Software\\Corvane\\FX";

class Lv2ClassFactory final : public com::ComObject<IClassFactory> {
 public:
  explicit Lv2ClassFactory(const lv2bridge::Lv2PluginInfo& info) : m_info(info) {}

  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    return com::CallAtBorder([&] {
      auto effect = com::MakeObject<lv2bridge::Lv2Effect>(m_info);
      return effect->QueryInterface(iid, object);
    });
  }
  HRESULT LockServer(BOOL lock) override {
    if (lock) {
      com::g_moduleLockCount.fetch_add(1);
    } else if (com::g_moduleLockCount.load() > 0) {
      com::g_moduleLockCount.fetch_sub(1);
    }
    return S_OK;
  }

 private:
  const lv2bridge::Lv2PluginInfo& m_info;
};

std::string ThisModule() { return sys::ModulePathOf(reinterpret_cast<const void*>(&ThisModule)); }

// The class ids whose class key points at this module.
std::vector<std::string> RegisteredHere(const std::string& module) {
  std::vector<std::string> ids;
  for (const std::string& id : registry::SubkeyNames(HKEY_CURRENT_USER, "Software\\Classes\\CLSID")) {
    const auto path = registry::ReadString(HKEY_CURRENT_USER,
                                           std::string(kClassRoot) + id + "\\InprocServer32", "");
    if (path && *path == module) ids.push_back(id);
  }
  return ids;
}

void RemoveClass(const std::string& id) {
  registry::DeleteTree(HKEY_CURRENT_USER, std::string(kClassRoot) + id);
  registry::DeleteTree(HKEY_LOCAL_MACHINE, std::string(kEffectList) + "\\" + id);
}

HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  return com::CallAtBorder([&]() -> HRESULT {
    const lv2bridge::Lv2PluginInfo* info = lv2bridge::Lv2Catalog::Instance().Find(clsid);
    if (!info) return CLASS_E_CLASSNOTAVAILABLE;
    auto factory = com::MakeObject<Lv2ClassFactory>(*info);
    return factory->QueryInterface(iid, object);
  });
}

HRESULT RegisterModule(const void*) {
  return com::CallAtBorder([]() -> HRESULT {
    // This module has its own store object: read the registry folder afresh, as the program
    // that registers it may have pointed ZOLM_HOME elsewhere since the module was loaded.
    registry::ResetStore();
    const std::string module = ThisModule();
    if (module.empty()) return SELFREG_E_CLASS;
    // One transaction: the store files are replaced once, and a failure leaves them as they were.
    registry::Transaction transaction;
    for (const std::string& id : RegisteredHere(module)) RemoveClass(id);
    for (const lv2bridge::Lv2PluginInfo& info : lv2bridge::Lv2Catalog::Instance().Plugins()) {
      const std::string id = com::GuidToString(info.clsid);
      const std::string key = std::string(kClassRoot) + id;
      const bool ok =
          registry::WriteString(HKEY_CURRENT_USER, key, "", info.name) == ERROR_SUCCESS &&
          registry::WriteString(HKEY_CURRENT_USER, key + "\\InprocServer32", "", module) ==
              ERROR_SUCCESS &&
          registry::WriteString(HKEY_CURRENT_USER, key, "LV2 URI", info.uri) == ERROR_SUCCESS &&
          registry::WriteString(HKEY_LOCAL_MACHINE, std::string(kEffectList) + "\\" + id, "",
                                info.name) == ERROR_SUCCESS;
      if (!ok) return SELFREG_E_CLASS;
    }
    return transaction.Commit() == ERROR_SUCCESS ? S_OK : SELFREG_E_CLASS;
  });
}

HRESULT UnregisterModule() {
  return com::CallAtBorder([]() -> HRESULT {
    registry::ResetStore();
    const std::string module = ThisModule();
    registry::Transaction transaction;
    for (const std::string& id : RegisteredHere(module)) RemoveClass(id);
    return transaction.Commit() == ERROR_SUCCESS ? S_OK : SELFREG_E_CLASS;
  });
}

} // namespace

// The module stays loaded once used: its catalogue of plug-ins is built once per process,
// and the effect list creates one object of every class in turn, freeing unused modules
// between them.
ZOLM_COM_MODULE_SERVED_BY(GetClassObject, com::ModuleStaysLoaded, RegisterModule, UnregisterModule)
