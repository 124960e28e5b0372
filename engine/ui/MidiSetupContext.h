#pragma once
// What the pages of the "MIDI Setup" sheet work on: the application's port maps and MIDI
// settings, the current song, and the device core's port operations. Everything pointed to
// must outlive the sheet.

#include "platform/com/HResult.h"
#include "song/CMidiPortMap.h"

#include <cstdint>
#include <functional>

namespace song {
class CVelmoDoc;
}

namespace engineui {

/// The string shown while the song plays or records.
inline constexpr UINT kStrBusy = 3033;
inline constexpr const char* kBusyText = "Unable to execute during record or playback.";

struct MidiSetupContext {
  song::CVelmoDoc* song = nullptr;          ///< the current song, or null
  song::CMidiPortMap* inputs = nullptr;     ///< the application's input ports
  song::CMidiPortMap* outputs = nullptr;    ///< the application's output ports
  std::int32_t defaultInput = -1;           ///< the default input port id, -1 for none
  std::int32_t defaultOutput = -1;          ///< the default output port id, -1 for none
  std::uint32_t* thruEnable = nullptr;      ///< the application's thru switch
  std::uint32_t* thruChannel = nullptr;     ///< the application's thru-off channel
  std::uint32_t* filters[3] = {};           ///< the application's filter words: out, in, thru
  std::uint32_t* sysEx[3] = {};             ///< receive buffer, transmit buffer, interval
  /// The device core's port operations, by device index.
  std::function<HRESULT(LONG)> openInput, closeInput, openOutput, closeOutput;
  /// Whether port `id` of the song's output map is a soft-synthesizer port.
  std::function<bool(std::uint16_t)> isSoftSynthesizer;
  /// Makes the chosen ports the defaults (-1: none).
  std::function<void(std::int32_t input, std::int32_t output)> setDefaultPorts;
  /// Hands the system-exclusive values to the device core with its ports closed; false when
  /// the core refuses them.
  std::function<bool(std::uint32_t inBuffer, std::uint32_t outBuffer, std::uint32_t interval)> applySysEx;
};

/// Whether the song of `context` plays or records; shows the busy message when it does.
bool SongBusy(const MidiSetupContext& context);

} // namespace engineui
