#pragma once
// What clip playback asks of the application: the current song's tempo in percent of its own
// (100: unscaled) and the application's temporary folder. The application implements it over
// its current song; tests fake it.

#include <string>

namespace audiofiles {

class PlaybackContext {
 public:
  virtual ~PlaybackContext() = default;
  /// The current song's tempo percentage; 100 when there is no song. [render worker]
  virtual int TempoPercent() const = 0;
  /// The application's temporary folder ("" when it has none). [any thread]
  virtual std::string TempFolder() const = 0;
};

/// A context without a song: 100 % and no temporary folder.
class FixedPlaybackContext final : public PlaybackContext {
 public:
  explicit FixedPlaybackContext(int tempoPercent = 100, std::string tempFolder = {})
      : m_tempo(tempoPercent), m_tempFolder(std::move(tempFolder)) {}
  int TempoPercent() const override { return m_tempo; }
  std::string TempFolder() const override { return m_tempFolder; }
  void SetTempoPercent(int tempo) { m_tempo = tempo; }

 private:
  int m_tempo;
  std::string m_tempFolder;
};

} // namespace audiofiles
