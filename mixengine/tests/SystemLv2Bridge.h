#pragma once
// Tests over the LV2 bridge module and the system's swh-lv2 plug-ins: the bridge loaded from
// the build with LV2_PATH at the system folder, registered in the current settings home, and
// unloaded at the end.

#include "platform/com/ComModule.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace lv2bridge::testing {

inline constexpr const char* kSystemLv2 = "/usr/lib/lv2";
inline constexpr const char* kAmpUri = "http://plugin.org.uk/swh-plugins/amp";
inline constexpr const char* kNoSystemAmp = "swh-lv2 is not installed (scripts/install-deps installs it)";

/// Whether swh-lv2's amplifier is installed.
inline bool HasSystemAmp() { return std::filesystem::exists(std::string(kSystemLv2) + "/amp-swh.lv2"); }

class BridgeModule {
 public:
  BridgeModule() = default;
  BridgeModule(const BridgeModule&) = delete;
  BridgeModule& operator=(const BridgeModule&) = delete;
  ~BridgeModule() {
    if (m_handle) dlclose(m_handle);
  }

  /// Points LV2_PATH at the system folder and loads the module: "" or what failed.
  std::string Load() {
    setenv("LV2_PATH", kSystemLv2, 1);
    std::error_code error;
    m_path = std::filesystem::canonical(std::string(ZOLM_BIN_DIR) + "/zolmlv2fx.so", error).string();
    m_handle = dlopen(m_path.c_str(), RTLD_NOW);
    return m_handle ? "" : dlerror();
  }
  /// Load, then the module's DllRegisterServer: "" or what failed.
  std::string LoadAndRegister() {
    std::string failure = Load();
    if (failure.empty() && Register() != S_OK) failure = "DllRegisterServer of the LV2 bridge failed";
    return failure;
  }
  HRESULT Register() const { return Call("DllRegisterServer"); }
  HRESULT Unregister() const { return Call("DllUnregisterServer"); }
  /// The module's full path, as its registration names it.
  const std::string& Path() const { return m_path; }

 private:
  HRESULT Call(const char* name) const {
    auto function = m_handle ? reinterpret_cast<DllRegisterServerFunction>(dlsym(m_handle, name)) : nullptr;
    return function ? function() : E_FAIL;
  }

  std::string m_path;
  void* m_handle = nullptr;
};

} // namespace lv2bridge::testing
