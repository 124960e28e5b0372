#pragma once
// The number columns with an in-place edit and spin: "Trans" (the transpose value, or "Off")
// and "Offset" (the track delay, shown and typed in milliseconds). [UI thread]

#include "views/model/columns/ColumnLogic.h"

namespace views {

class TransposeLogic final : public ColumnLogic {
 public:
  static constexpr std::int32_t kMin = -36;
  static constexpr std::int32_t kMax = 36;

  TransposeLogic() : ColumnLogic("Trans", false, false) {}

  /// The value when transpose is on, else "Off".
  std::string GetText(const song::SongTrackInfo& info) const override;
  /// The text, a spin over kMin - 1 (meaning "Off") to kMax at the value or kMin - 1.
  bool StartEdit(const song::SongTrackInfo& info, EditStart& start) override;
  /// "Off" below kMin, else the value up to kMax.
  std::string SpinText(std::int32_t value) const override;
  /// "Off" in any letter case switches transpose off; any other text is a number, clamped to
  /// kMin .. kMax, and switches it on.
  void CommitEdit(song::SongTrackInfo& info, const std::string& text) const override;
  void CopyValue(const song::SongTrackInfo& from, song::SongTrackInfo& to) const override;
};

class OffsetLogic final : public ColumnLogic {
 public:
  static constexpr std::int32_t kSpinLimit = 1000;  ///< milliseconds either way
  static constexpr std::int32_t kUnitsPerMs = 10000;  ///< 100-ns units

  OffsetLogic() : ColumnLogic("Offset", false, false) {}

  /// The offset in whole milliseconds.
  std::string GetText(const song::SongTrackInfo& info) const override;
  bool StartEdit(const song::SongTrackInfo& info, EditStart& start) override;
  std::string SpinText(std::int32_t value) const override { return std::to_string(value); }
  /// The typed milliseconds, not clamped; a value whose 100-ns units leave 32 bits saturates.
  void CommitEdit(song::SongTrackInfo& info, const std::string& text) const override;
  void CopyValue(const song::SongTrackInfo& from, song::SongTrackInfo& to) const override;
};

} // namespace views
