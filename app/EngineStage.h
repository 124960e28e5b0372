#pragma once
// What the engine stage of start-up asks of a song: whether an output port belongs to the
// soft-synth host, and the switch to the mixer plug-in.

#include <cstdint>
#include <string>

namespace song {
class CVelmoDoc;
}

namespace app {

/// True when the song's plug-in manager answers the soft-synthesizer query for the output
/// port `portKey` with success and 1; false without a manager. [UI thread]
bool IsSoftSynthesizerPort(song::CVelmoDoc& doc, std::uint16_t portKey);

/// Connects the song's audio engine to the mixer of `clsid` with the song's audio format and
/// port counts; false without an engine or when the mixer cannot be selected. [UI thread]
bool SelectAudioMixer(song::CVelmoDoc& doc, const std::string& clsid);

} // namespace app
