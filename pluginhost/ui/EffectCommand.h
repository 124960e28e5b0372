#pragma once
// The sequencer frame's effect commands: one registered audio effect applied to the audio event
// of the first selected block. The effect dialog renders the event's clip through the effect
// into a new file in the recording folder; OK puts that file into the event (one undo step
// named after the effect), Cancel deletes the file and leaves the event as it was.
// [UI thread]

#include "pluginhost/ui/EffectRequest.h"
#include "song/PosList.h"

#include <filesystem>
#include <functional>
#include <string>

class QWidget;

namespace song {
class CVelmoDoc;
}

namespace pluginui {

class CPluginSheetDlg;

/// One effect of the device core's list.
struct EffectDevice {
  CLSID clsid{};
  DWORD flags = 0;  ///< kEffectViaFactory: made through its factory
  std::string name;
};

/// Where new audio files go: the recording folder and the recording file name.
struct RecordingTarget {
  std::filesystem::path folder;
  std::string fileName;
};

/// The application's side of the effect command.
class IEffectCommandHost : public IEffectDialogHost {
 public:
  /// The song's audio sample rate: the rate the effect may run at.
  virtual std::uint32_t SongSampleRate() = 0;
  /// Enters a file the program made in the application's map of created wave files.
  virtual void NoteCreatedWave(const std::filesystem::path& path) = 0;
};

/// The audio event an effect works on and its wave clip.
struct AudioEvent {
  song::Position track = nullptr;
  song::Position block = nullptr;
  song::Position event = nullptr;
  std::filesystem::path path;
  std::int64_t clipStart = 0;
  std::int64_t clipEnd = 0;
};

/// The first wave event of the first selected block that has one; false when none. Takes the
/// song lock shared.
bool FindFirstSelectedAudio(song::CVelmoDoc& doc, AudioEvent& found);

/// Runs the effect dialog modally; its result. Tests drive the dialog instead.
using EffectDialogRunner = std::function<int(CPluginSheetDlg& dialog)>;

enum class EffectCommandResult {
  NoAudioBlock,  ///< no selected block holds an audio event
  NoTarget,      ///< no new file name in the recording folder (message 61705)
  Cancelled,     ///< the target file deleted, the event unchanged
  Unreadable,    ///< the target file cannot be read back: the event unchanged
  Applied,       ///< the event plays the target file
};

/// Runs the command of `effect` on `doc`. `run` null: the dialog runs modally over `parent`.
EffectCommandResult RunEffectCommand(song::CVelmoDoc& doc, const EffectDevice& effect,
                                     const RecordingTarget& target, IEffectCommandHost& host,
                                     QWidget* parent = nullptr, const EffectDialogRunner& run = {});

} // namespace pluginui
