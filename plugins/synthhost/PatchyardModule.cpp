// The Patchyard module: its class table and its entry in the program's native plug-ins.
#include "pluginsdk/PluginRegistration.h"
#include "plugins/synthhost/CMyDoc.h"

namespace {

const com::ClassEntry kClasses[] = {
    {synthhost::kClsidPatchyard, nullptr, nullptr, "Apartment", "Patchyard4",
     &com::CreateInstanceOf<synthhost::CMyDoc>},
};

/// The plug-in type of the soft-synth host: bit 2 has the sequencer hand it every audio block.
constexpr DWORD kPluginType = 66;

const pluginsdk::PluginEntry kPlugins[] = {
    {synthhost::kClsidPatchyard, pluginsdk::PluginList::PluginsNative, kPluginType, 0},
};

} // namespace

ZOLM_PLUGIN_MODULE(kClasses, kPlugins)
