#pragma once
// What the effect dialog runs: the effect's class and flags, its name (the caption) and the
// conversion (source wave and range, target file, audition length, target rate, rate
// quality); and what the dialog needs of the application: its audio mode and the audio
// preview that plays a file. No Qt.

#include "audiofiles/CAudioFileConverter.h"
#include "platform/com/Guid.h"

#include <filesystem>
#include <string>

namespace pluginui {

/// Flags word bit: create the effect through its effect factory.
inline constexpr DWORD kEffectViaFactory = 0x80000000u;
/// Audio mode bit: audio runs only while playing or recording.
inline constexpr DWORD kAudioModeOnlyWhilePlaying = 0x2;

struct EffectRequest {
  CLSID effect{};
  DWORD flags = 0;
  std::string name;
  audiofiles::AudioConversionRequest conversion;
};

/// The application's side of the effect dialog. [UI thread]
class IEffectDialogHost {
 public:
  virtual ~IEffectDialogHost() = default;
  /// The application's audio mode word.
  virtual DWORD AudioMode() = 0;
  /// Inverts `bit` of the audio mode (and applies it).
  virtual void ToggleAudioMode(DWORD bit) = 0;
  /// Starts playing `path`; false when it cannot.
  virtual bool PreviewAudioFile(const std::filesystem::path& path) = 0;
  virtual void StopAudioPreview() = 0;
  virtual bool IsAudioPreviewBusy() = 0;
};

} // namespace pluginui
