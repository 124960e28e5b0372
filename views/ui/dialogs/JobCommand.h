#pragma once
// The track view's plug-in job commands: the job of the chosen plug-in runs on the selected
// blocks through a job link over the view's block document; when the master-track section
// hosts an object, the job's event variant runs first in the same undo step. [UI thread]

#include <cstdint>

namespace views {

class CTrkBlkView;
class ITrackViewFrame;

/// The first and last ids of the MIDI and the audio job commands.
inline constexpr std::uint16_t kCmdFirstMidiJob = 32858;
inline constexpr std::uint16_t kCmdLastMidiJob = 32958;
inline constexpr std::uint16_t kCmdFirstAudioJob = 32960;
inline constexpr std::uint16_t kCmdLastAudioJob = 33060;

/// True for the ids of both job ranges.
bool IsJobCommand(std::uint16_t command);

/// Runs the job of `command` from `view`; nothing when the frame names no plug-in for it or
/// cannot give the job what it needs.
void RunJobCommand(CTrkBlkView& view, ITrackViewFrame& frame, std::uint16_t command);

} // namespace views
