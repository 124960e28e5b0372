#pragma once
// The messages that audio result codes (of the recorder, the mixdown and the audio engine) show.

#include <cstdint>

namespace song {

struct AudioErrorMessage {
  std::uint32_t code;      ///< one result code bit
  std::uint32_t stringId;  ///< the message it shows
};

inline constexpr AudioErrorMessage kAudioErrorMessages[] = {
    {2, 0xF024},         ///< an unknown error
    {4, 3034},           ///< "Not compatible with this operating system"
    {8, 0xF122},         ///< the disk is full
    {16, 4005},          ///< "The file format is not supported"
    {32, 4020},          ///< "Audio Record Folder or File Name may be invalid."
    {64, 4020},
    {128, 4013},         ///< "Failed to Write File"
    {256, 4014},         ///< "Record Mode Error"
    {512, 4015},         ///< "Executing Mixdown"
    {1024, 0xF023},      ///< out of memory
    {2048, 4016},        ///< "Unable to find an Audio Input Device"
    {4096, 4017},        ///< "Audio Device is disabled"
    {8192, 4019},        ///< "Punch In/Out Setting Error"
    {0x40000000, 3039},  ///< "Playback stopped because of data overload"
    {0x80000000, 3038},  ///< "Unable to use audio device"
};

} // namespace song
