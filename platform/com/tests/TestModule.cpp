// A component module for the tests: one class with a ProgID, and the four entry points.
#include "platform/com/ComModule.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/tests/TestModuleIds.h"

namespace {

class ModuleObject final : public com::ComObject<comtest::IModuleObject> {
 public:
  LONG Answer() override { return 42; }
  HRESULT CreateFromModule(REFCLSID clsid, REFIID iid, void** object) override {
    return CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid, object);
  }
};

const com::ClassEntry kClasses[] = {
    {comtest::kClsidModuleObject, comtest::kModuleProgId, comtest::kModuleIndependentProgId,
     "Both", "Zolm test module object", &com::CreateInstanceOf<ModuleObject>},
};

} // namespace

ZOLM_COM_MODULE(kClasses)
