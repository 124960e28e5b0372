#pragma once
// CMixDownProgressDlg: the "Mixdown" progress dialog (161). It plays the song from the
// range's start while the master output is recorded into the temporary file, follows the
// play position on a 250 ms timer and, past the range's end or when the song stopped at its
// own end first, stops and converts the recording into the target in the chosen format (and
// encodes it when the job has an encoder). Cancel stops without converting. The
// temporary file is always deleted with the dialog. [UI thread]

#include "engine/ui/AudioFileDialogs.h"

#include <QDialog>

#include <filesystem>
#include <functional>
#include <memory>

class QProgressBar;

namespace song {
class CVelmoDoc;
}

namespace engineui {

/// The song side of a mixdown.
class MixdownSession {
 public:
  virtual ~MixdownSession() = default;
  /// Stops the song, moves to `startTick`, starts recording the master output into `temp`,
  /// switches a loop off and plays; false (everything stopped again) on failure.
  virtual bool Begin(std::int32_t startTick, const std::filesystem::path& temp) = 0;
  virtual std::int32_t Position() const = 0;
  /// Whether the song played and has stopped again by itself (at its end).
  virtual bool Ended() = 0;
  /// Stops playing and recording and switches a loop that Begin switched off on again.
  virtual void End() = 0;
  /// Writes `temp` (two channels, 16 bits) into `target` in `format` with two channels; 0
  /// on success.
  virtual int Convert(const std::filesystem::path& temp, const std::filesystem::path& target,
                      const ExportFormat& format) = 0;
};

/// The mixdown of a song document through its audio engine.
std::unique_ptr<MixdownSession> SongMixdown(song::CVelmoDoc& doc);

/// Encodes the wave file `wave` into `target` (an MP3 file with its tag); 0 on success, and
/// `target` is then whole or as it was.
using MixdownEncoder = std::function<int(const std::filesystem::path& wave, const std::filesystem::path& target)>;

/// The range, the files and the format of one mixdown.
struct MixdownJob {
  std::int32_t startTick = 0;
  std::int32_t endTick = 0;
  std::filesystem::path temp;
  std::filesystem::path target;
  ExportFormat format;
  /// Empty: the target is the wave in `format`; else the wave goes to a file beside the
  /// recording, which this encodes into the target and which is deleted afterwards.
  MixdownEncoder encode;
};

class CMixDownProgressDlg final : public QDialog {
 public:
  static constexpr int kTickMs = 250;

  /// A dialog for `job` through `session` (which must outlive it).
  CMixDownProgressDlg(MixdownSession& session, MixdownJob job, std::unique_ptr<timers::WidgetTimer> timer = {},
                      QWidget* parent = nullptr);
  ~CMixDownProgressDlg() override;

  /// Begins the recording; false when it could not begin (the dialog then counts as cancelled).
  bool Start();
  bool Recording() const { return m_recording; }
  void reject() override;

 private:
  void OnTick();
  void Finish();
  /// The recording into the target: converted, and encoded when the job says so; 0 on success.
  int Convert();

  MixdownSession& m_session;
  MixdownJob m_job;
  std::unique_ptr<timers::WidgetTimer> m_timer;
  QProgressBar* m_progress;
  bool m_recording = false;
};

} // namespace engineui
