#pragma once
// CSwitchColumn: the "Rec", "Solo" and "Mute" columns, a letter that a click toggles. An "on"
// switch shows its coloured face (DrawOn); a folder row shows it when any of its tracks has
// the switch on. [UI thread]

#include "views/model/columns/SwitchLogic.h"
#include "views/ui/columns/CTrkColumn.h"

namespace views {

class CSwitchColumn : public CTrkColumn {
 public:
  CSwitchColumn(TrackSwitch which, int width);

  /// A line along the bottom; the "on" face when the switch is on, else with kCellFrame the
  /// frame and the letter in RGB(81,86,102).
  void DrawCell(QPainter& painter, int x, int y, int height, const song::SongTrackInfo& info, int mode) override;
  /// The folder frame, then the "on" face when any of `infos` has the switch on.
  void DrawFolderCell(QPainter& painter, int x, int y, int height, const std::vector<song::SongTrackInfo>& infos,
                      int mode) override;
  /// The "on" face over the rectangle (right and bottom inclusive).
  virtual void DrawOn(QPainter& painter, int left, int top, int right, int bottom);
  /// The switch of `info`.
  virtual bool IsOn(const song::SongTrackInfo& info) const { return Switch().IsOn(info); }

  const SwitchLogic& Switch() const { return static_cast<const SwitchLogic&>(Logic()); }
};

/// The current-track panel's switch buttons: 26 pixels wide, the "on" face drawn as the
/// switch's button picture (SwitchButtonPicture) at the cell's top-left corner.
class CSwitchButton : public CSwitchColumn {
 public:
  static constexpr int kWidth = 26;
  explicit CSwitchButton(TrackSwitch which) : CSwitchColumn(which, kWidth) {}
  void DrawOn(QPainter& painter, int left, int top, int right, int bottom) override;
};

class CRecButton final : public CSwitchButton {
 public:
  CRecButton() : CSwitchButton(TrackSwitch::Record) {}
};

class CSoloButton final : public CSwitchButton {
 public:
  CSoloButton() : CSwitchButton(TrackSwitch::Solo) {}
};

class CMuteButton final : public CSwitchButton {
 public:
  CMuteButton() : CSwitchButton(TrackSwitch::Mute) {}
};

} // namespace views
