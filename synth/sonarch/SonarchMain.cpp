// The instrument module's entry points: "main" (the VST 2 name, given by an assembler label
// to a function of another name) and "VSTPluginMain".

#include "platform/sys/ModulePath.h"
#include "synth/sonarch/SoftSynthPlugin.h"

namespace {

vst2::AEffect* CreateInstrument(vst2::HostCallback host) {
  if (host == nullptr || host(nullptr, vst2::audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;
  auto* plugin = new (std::nothrow) synth::SoftSynthPlugin(host);
  if (plugin == nullptr) return nullptr;
  const std::string folder = sys::FolderOf(sys::ModulePathOf(reinterpret_cast<const void*>(&CreateInstrument)));
  if (!plugin->Init(folder)) {
    delete plugin;
    return nullptr;
  }
  return plugin->GetAeffect();
}

}  // namespace

extern "C" __attribute__((visibility("default"))) vst2::AEffect* VSTPluginMain(vst2::HostCallback host) {
  return CreateInstrument(host);
}

extern "C" __attribute__((visibility("default"))) vst2::AEffect* SonarchEntry(vst2::HostCallback host) __asm__("main");
vst2::AEffect* SonarchEntry(vst2::HostCallback host) { return CreateInstrument(host); }
