#pragma once
// Named access to the track info words the columns change: the offset (the track delay in
// 100-ns units), the record switch, the display channel and the controller the block pane
// shows. The folder number has its accessors in song/SongInfo.h, which also names the
// delay's word.

#include "song/SongInfo.h"

#include <cstdint>

namespace views {

inline constexpr int kTrackOffsetWord = song::kTrackDelayWord;
inline constexpr int kTrackRecordWord = 1;

inline std::int32_t TrackOffset(const song::SongTrackInfo& info) { return info.extWords[kTrackOffsetWord]; }
inline void SetTrackOffset(song::SongTrackInfo& info, std::int32_t offset) { info.extWords[kTrackOffsetWord] = offset; }
inline std::int32_t TrackRecordSwitch(const song::SongTrackInfo& info) { return info.extWords[kTrackRecordWord]; }
inline std::int32_t TrackDisplayChannel(const song::SongTrackInfo& info) { return info.extWord2; }
inline void SetTrackDisplayChannel(song::SongTrackInfo& info, std::int32_t channel) { info.extWord2 = channel; }
inline std::uint8_t TrackController(const song::SongTrackInfo& info) { return info.paramBytes[0]; }
inline void SetTrackController(song::SongTrackInfo& info, std::uint8_t controller) { info.paramBytes[0] = controller; }

} // namespace views
