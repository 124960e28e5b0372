// Fadeboard: the module that serves the mixer document and lists it as the program's audio
// mixer (Type 322, NativeType 0x80000002: an audio mixer, single instance).
#include "plugins/mixer/CNerbMixerDocument.h"
#include "platform/com/ClassFactory.h"
#include "pluginsdk/PluginRegistration.h"

namespace {

const com::ClassEntry kClasses[] = {
    {mixer::CLSID_NerbMixerDocument, nullptr, nullptr, "Apartment", "Fadeboard Mixer",
     &com::CreateInstanceOf<mixer::CNerbMixerDocument>},
};

const pluginsdk::PluginEntry kPlugins[] = {
    {mixer::CLSID_NerbMixerDocument, pluginsdk::PluginList::Plugins, 322, 0x80000002},
};

}  // namespace

ZOLM_PLUGIN_MODULE(kClasses, kPlugins)
