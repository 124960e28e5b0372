/*
 * Reaches through a song document to its plug-in manager or its audio engine; a missing object
 * gives false, just as a refusal does.
 */
#include "app/EngineStage.h"

#include "engine/audio/CDocAudioEngine.h"
#include "pluginhost/CPluginManager.h"
#include "song/CVelmoDoc.h"

namespace app {

bool IsSoftSynthesizerPort(song::CVelmoDoc& doc, std::uint16_t portKey) {
  pluginhost::CPluginManager* manager = doc.PluginManager();
  if (!manager) return false;
  com::ComPtr<IMPParameters> parameters;
  if (FAILED(manager->GetUnknown()->QueryInterface(IMPParameters::kIid, parameters.PutVoid())) ||
      !parameters)
    return false;
  // Word 0 carries the port key in and word 1 brings the answer back; starting it at 0 keeps a
  // call that succeeds without writing from counting as yes.
  DWORD query[2] = {portKey, 0};
  return SUCCEEDED(parameters->MPGetParameter(MPPARAM_SOFTSYNTH_QUERY, 0, nullptr, sizeof query,
                                              query)) &&
         query[1] == 1;
}

bool SelectAudioMixer(song::CVelmoDoc& doc, const std::string& clsid) {
  auto* engine = dynamic_cast<audioengine::CDocAudioEngine*>(doc.AudioEngine());
  if (!engine) return false;
  audioengine::MixerFormat format;
  std::uint32_t first = 0;
  doc.GetAudioFormat(first, format.blockSize);
  format.sampleRate = doc.Player().sampleRate;
  // A document without a port map counts as having 0 ports, so the mixer can still be selected.
  format.inputPorts = doc.AudioInputPorts() ? static_cast<std::uint32_t>(doc.AudioInputPorts()->GetCount()) : 0;
  format.outputPorts = doc.AudioOutputPorts() ? static_cast<std::uint32_t>(doc.AudioOutputPorts()->GetCount()) : 0;
  return engine->MixerConnection().SelectAudioMixer(clsid, format) != 0;
}

} // namespace app
