// The master-track plug-in's module: the plug-in and its two pages, and its entry in the
// master-track section's list "Software\Corvane\Zolm\MasterTrack".
#include "outside/mastertrack/CMasterTrackPlugin.h"
#include "outside/mastertrack/CRowSettingsPage.h"
#include "outside/mastertrack/CTempoRowPage.h"
#include "pluginsdk/PluginRegistration.h"

namespace {

// The section finds the plug-in by this display name.
const com::ClassEntry kClasses[] = {
    {mastertrack::kClsidMasterTrack, nullptr, nullptr, "Apartment", "MstrTrkSect",
     &com::CreateInstanceOf<mastertrack::CMasterTrackPlugin>},
    {mastertrack::kClsidTempoRowPage, nullptr, nullptr, "Apartment", "Master Track Page",
     &com::CreateInstanceOf<mastertrack::CTempoRowPage>},
    {mastertrack::kClsidRowSettingsPage, nullptr, nullptr, "Apartment", "Tempo Row Settings",
     &com::CreateInstanceOf<mastertrack::CRowSettingsPage>},
};

const pluginsdk::PluginEntry kPlugins[] = {
    {mastertrack::kClsidMasterTrack, pluginsdk::PluginList::MasterTrack, 2, 0},
};

} // namespace

ZOLM_PLUGIN_MODULE(kClasses, kPlugins)
