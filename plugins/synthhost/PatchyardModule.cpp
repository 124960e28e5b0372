// The Patchyard module: its class table (the host object and its property page), its entry in
// the program's native plug-ins, and its editor windows.
#include "pluginsdk/PluginRegistration.h"
#include "platform/registry/Registry.h"
#include "plugins/synthhost/CMyDoc.h"
#include "plugins/synthhost/ui/CMyProperty.h"
#include "plugins/synthhost/ui/EditorWindows.h"

namespace {

const com::ClassEntry kClasses[] = {
    {synthhost::kClsidPatchyard, nullptr, nullptr, "Both", "Patchyard4",
     &com::CreateInstanceOf<synthhost::CMyDoc>},
    {synthhost::kClsidPatchyardPage, nullptr, nullptr, "Apartment", "Patchyard4 Property Page",
     &com::CreateInstanceOf<synthhost::CMyProperty>},
};

/// The plug-in type of the soft-synth host: bit 2 has the sequencer hand it every audio block.
constexpr DWORD kPluginType = 66;

const pluginsdk::PluginEntry kPlugins[] = {
    {synthhost::kClsidPatchyard, pluginsdk::PluginList::PluginsNative, kPluginType, 0},
};

// The list opens editors through the module's windows from the module's start.
synthhost::EditorWindows g_editorWindows;
const bool g_editorWindowsInstalled = (synthhost::SetEditorWindowFactory(&g_editorWindows), true);

HRESULT RegisterModule(const void* addressInModule) {
  return pluginsdk::PluginRegisterServer(kClasses, kPlugins, addressInModule);
}

// The plug-in key goes first: when it is already gone the module answers the failure and
// leaves its class keys alone.
HRESULT UnregisterModule() {
  if (!registry::KeyExists(HKEY_LOCAL_MACHINE, pluginsdk::PluginKeyOf(kPlugins[0]))) return SELFREG_E_CLASS;
  return pluginsdk::PluginUnregisterServer(kClasses, kPlugins);
}

} // namespace

ZOLM_COM_MODULE_REGISTERED_BY(kClasses, RegisterModule, UnregisterModule)
