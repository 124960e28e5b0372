/*
 * Lists tone generators without repeating the built-in one, and hands the application's port maps
 * to its songs.
 */
#include "app/ToneGenerators.h"

#include "app/CVelmoApp.h"
#include "song/CVelmoDoc.h"

namespace app {

std::vector<ToneGenerator> ToneGenerators(const CVelmoApp& app) {
  GUID builtIn{};
  song::GetDefaultMidiPortClsid(0, builtIn);
  std::vector<ToneGenerator> generators{{"Built-in Tone Generator", {}, builtIn}};
  // Zero ids are skipped, as is the built-in id already in front.
  for (const InstrumentName& device : app.InstrumentNames())
    if (device.id != GUID{} && device.id != builtIn) generators.push_back({device.name, device.text, device.id});
  return generators;
}

void RefreshSongPortMaps(CVelmoApp& app) {
  for (song::CVelmoDoc* doc : app.Songs()) doc->RefreshPortMaps(&app.MidiOutputPorts(), &app.MidiInputPorts());
}

} // namespace app
