#pragma once
// CMixDownDlg: the "Mixdown" file dialog: the file to write, the measure range (1024, 1025
// with spins 1040, 1041) and the sample format (1055, 16 bit 44.100 kHz at first). OK refuses
// a missing format ("Please Select Format") and a range whose start is not before its end
// ("Invalid Range"); otherwise it keeps the range in ticks, the format, the target (the name
// with ".wav", or ".mp3" when the MP3 file type was chosen) and a free temporary name beside it
// (".mix"). [UI thread]

#include "engine/ui/AudioFileDialogs.h"
#include "platform/com/WinTypes.h"

#include <filesystem>

class QLineEdit;

namespace song {
class CVelmoDoc;
}

namespace engineui {

inline constexpr UINT kStrPleaseSelectFormat = 3009;
inline constexpr UINT kStrInvalidRange = 3027;

class CMixDownDlg final : public QFileDialog {
 public:
  /// The format row selected at first: 16 bit, 44.100 kHz.
  static constexpr int kDefaultFormat = 7;

  explicit CMixDownDlg(song::CVelmoDoc& doc, QWidget* parent = nullptr);
  void accept() override;

  std::int32_t StartTick() const { return m_startTick; }
  std::int32_t EndTick() const { return m_endTick; }
  const ExportFormat& Format() const { return m_format; }
  const std::filesystem::path& TargetPath() const { return m_target; }
  const std::filesystem::path& TempPath() const { return m_temp; }
  /// True when the MP3 file type was chosen: the target ends in ".mp3" and the format is
  /// 16-bit at the chosen rate (at most 48 kHz).
  bool IsMp3() const { return m_mp3; }

 private:
  song::CVelmoDoc& m_doc;
  QLineEdit* m_start;
  QLineEdit* m_end;
  QComboBox* m_formats;
  std::int32_t m_startTick = 0;
  std::int32_t m_endTick = 0;
  ExportFormat m_format;
  std::filesystem::path m_target;
  std::filesystem::path m_temp;
  bool m_mp3 = false;
};

} // namespace engineui
