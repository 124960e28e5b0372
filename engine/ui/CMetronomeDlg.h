#pragma once
// CMetronomeDlg: the "Metronome" dialog (136). It edits the MIDI click (on or off, channel,
// accented and unaccented note with their velocities) and the audio click (on or off, level).
// Holding a speaker button (1056, 1057) plays its note until the release. OK, when a song is
// current, stores the values as the song's click settings (refused while it plays, the
// dialog then stays open) and as the application's metronome record; the MIDI click always
// goes to the default MIDI output. Without a current song OK only closes. Controls carry their
// ids as object names (see the .cpp). [UI thread]

#include "song/PlayerSettings.h"
#include "song/SongEventData.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace song {
class CVelmoDoc;
}

namespace engineui {

class CNumberEdit;

/// A MIDI output the dialog lists: its name and device number.
struct MetronomeOutput {
  QString name;
  std::int32_t device = 0;
};

/// What the dialog works on.
struct MetronomeContext {
  song::ClickSettings* record = nullptr;  ///< the application's metronome record
  song::CVelmoDoc* song = nullptr;        ///< the current song, or null
  std::vector<MetronomeOutput> outputs;   ///< the MIDI outputs, in the application's order
  std::int32_t defaultOutput = -1;        ///< the default MIDI output device
  bool hasCore = false;                   ///< whether a device core exists
  /// Plays a note event (note-on or note-off) at once on the default MIDI output.
  std::function<void(const song::SongEventData&)> audition;
};

class CMetronomeDlg final : public QDialog {
 public:
  explicit CMetronomeDlg(MetronomeContext context, QWidget* parent = nullptr);

  void accept() override;
  /// The speaker buttons' press and release: the accented (true) or unaccented note.
  void OnNotePushed(bool accented);
  void OnNoteReleased(bool accented);

 private:
  struct Values {
    long accentVelocity = 100, unaccentVelocity = 100, channel = 1, level = 0;
    bool audioClick = false, midiClick = false;
  };
  void BuildControls();
  void FillDeviceList(std::int32_t device);
  /// Takes the values from the controls; false when a range check refused one.
  bool TakeValues();
  void AuditionNote(std::uint8_t status, std::uint8_t note, long velocity);

  MetronomeContext m_context;
  Values m_values;
  QCheckBox* m_midiClick = nullptr;
  QCheckBox* m_audioClick = nullptr;
  QComboBox* m_devices = nullptr;
  QLineEdit* m_channel = nullptr;
  QLineEdit* m_accentVelocity = nullptr;
  QLineEdit* m_unaccentVelocity = nullptr;
  QLineEdit* m_level = nullptr;
  CNumberEdit* m_accentNote = nullptr;
  CNumberEdit* m_unaccentNote = nullptr;
};

} // namespace engineui
