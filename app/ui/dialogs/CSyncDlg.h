#pragma once
// CSyncDlg: the "Sync" dialog. It chooses the sync source (internal clock, SMPTE/MTC, MIDI
// clock) with its input port, the output port with the master signal it sends, the MIDI time
// code frame format and the offset time. OK hands the new sync record to the current song
// (which refuses it while playing) and keeps it as the application's sync setting. Controls
// carry their dialog ids as object names: radios 1014-1016, combos 1064 (input), 1055
// (output), 1067 (master), 1059 (frame), the offset edit 1024 and its spin 1040. [UI thread]

#include "core/CoreRecords.h"

#include <QDialog>

#include <cstdint>
#include <vector>

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace song {
class CVelmoDoc;
}

namespace widgets {
class CFitComboBox;
}

namespace app {

/// A port the dialog offers: its name and device number.
struct SyncDialogPort {
  QString name;
  LONG device = 0;
};

/// What the dialog works on.
struct SyncDialogContext {
  core::CoreSyncSettings* sync = nullptr;  ///< the application's sync record
  std::uint8_t* mtcFrame = nullptr;        ///< the application's frame code (0 to 3)
  song::CVelmoDoc* song = nullptr;         ///< the current song, or null
  std::vector<SyncDialogPort> inputs;      ///< the open input ports in display order
  std::vector<SyncDialogPort> outputs;     ///< the open output ports in display order
};

/// A master signal choice: its text and master mode.
struct MasterChoice {
  const char* text;
  LONG mode;
};
/// The master signals a sync source can send with: "None" always; the internal clock also
/// "MTC", "MIDI" and "MMC"; SMPTE/MTC also "MMC".
std::vector<MasterChoice> MasterChoices(LONG source);

class CSyncDlg final : public QDialog {
 public:
  CSyncDlg(SyncDialogContext context, QWidget* parent = nullptr);

  /// OK: without a song nothing happens; while the song plays or records message 3033 is
  /// shown; otherwise the record goes to the song and the application and the dialog closes.
  void accept() override;

 private:
  void OnSource(LONG source);
  void OnOffsetSpin(int delta);
  LONG CheckedSource() const;

  SyncDialogContext m_context;
  QRadioButton* m_sources[3] = {};
  widgets::CFitComboBox* m_inputs = nullptr;
  widgets::CFitComboBox* m_outputs = nullptr;
  QComboBox* m_master = nullptr;
  QComboBox* m_frame = nullptr;
  QLineEdit* m_offset = nullptr;
};

} // namespace app
