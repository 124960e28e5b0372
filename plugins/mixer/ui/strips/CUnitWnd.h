#pragma once
// CUnitWnd: one row of the mixer window's full view: a part's name label, its switches (mute,
// solo, record, MIDI thru, input monitor), its fader and level meter over the strip picture.
// The strip decides nothing: each control's change goes, with the strip's part identifier, to
// the owner's callback, and the owner writes values back through the setters. The variants
// (guide, playback, recording, accompaniment, master) differ in which controls they create
// and with which pictures. [UI thread]

#include "plugins/mixer/ui/controls/CLevelMeter.h"
#include "plugins/mixer/ui/controls/CSwBtn.h"
#include "plugins/mixer/ui/controls/PartCtrl.h"
#include "plugins/mixer/ui/controls/Slider.h"
#include "shared/pictures/CPngImage.h"

#include <QWidget>

#include <functional>

namespace mixerui {

class CFocusGrid;

/// Control identifiers inside a strip.
inline constexpr UINT kStripLabel = 0x40001;
inline constexpr UINT kStripMute = 0x40002;
inline constexpr UINT kStripSolo = 0x40003;
inline constexpr UINT kStripRecord = 0x40004;
inline constexpr UINT kStripInput = 0x40005;
inline constexpr UINT kStripFader = 0x40006;
inline constexpr UINT kStripMeter = 0x40007;
inline constexpr UINT kStripThru = 0x40008;

inline constexpr int kStripWidth = 228;
inline constexpr int kStripHeight = 32;

enum class StripKind { Guide, Playback, Recording, Backing, Master };

/// What a strip tells its owner; empty slots are skipped.
struct StripCallbacks {
  std::function<void(UINT part, int value)> mute, solo, record, thru, input, volume;
  std::function<void(UINT part, QPoint screen)> menu;
  std::function<QString(int value, int minimum, int maximum)> valueText;
  KeyHook key;
  FocusHook focus;
};

class CUnitWnd : public QWidget {
 public:
  explicit CUnitWnd(StripKind kind);
  ~CUnitWnd() override;

  /// Creates the strip at (x, y) in `owner` over picture `pictureId`, and its controls; FALSE
  /// at the first one that fails.
  BOOL Create(int x, int y, QWidget* owner, UINT part, UINT pictureId, StripCallbacks callbacks);
  void SetFont(const QFont* font);
  /// Puts the switches and the fader into `row` of the grid, an empty cell for each missing.
  void SetFocusGrid(CFocusGrid* grid, int row);
  void SetToolTips();
  void RemoveToolTips();

  void SetName(const QString& name, const QString* tipSuffix = nullptr, const QString* tipText = nullptr);
  QString GetName() const { return m_label.GetText(); }
  void SetMute(int on) { m_mute.SetCheck(on, TRUE); }
  int GetMute() const { return m_mute.GetCheck(); }
  void SetSolo(int on) { m_solo.SetCheck(on, TRUE); }
  int GetSolo() const { return m_solo.GetCheck(); }
  void SetRecord(int on) { m_record.SetCheck(on, TRUE); }
  int GetRecord() const { return m_record.GetCheck(); }
  void SetInputMonitor(int on) { m_input.SetCheck(on, TRUE); }
  int GetInputMonitor() const { return m_input.GetCheck(); }
  void SetThru(int on);
  int GetThru() const { return m_thru.GetCheck(); }
  void SetVolume(int value);
  int GetVolume() const { return m_fader.GetValue(); }
  void SetLevel(int level) { m_meter.SetValue(level, TRUE); }
  /// Only the left level shows.
  void SetLevels(int left, int) { SetLevel(left); }
  void ShowRecord(bool on);
  void ShowInputMonitor(bool on);
  void SetDisabled(bool on);
  void SetHandMark(bool on) { m_handMark = on; }
  /// The master strip: another background picture, keeping the fader's value.
  void SetPicture(UINT pictureId);
  /// The master strip: the fader reaches at most `value`.
  void SetFaderMaximum(int value);

  UINT PartId() const { return m_part; }
  StripKind Kind() const { return m_kind; }
  CSwBtn& MuteSwitch() { return m_mute; }
  CSwBtn& SoloSwitch() { return m_solo; }
  CSwBtn& RecordSwitch() { return m_record; }
  CSwBtn& ThruSwitch() { return m_thru; }
  CSwBtn& InputSwitch() { return m_input; }
  Slider& Fader() { return m_fader; }
  CLevelMeter& Meter() { return m_meter; }
  PartCtrl& Label() { return m_label; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  BOOL CreateControls();
  BOOL CreateSwitch(CSwBtn& button, int x, int y, UINT id, UINT pictureId, WORD mask, const char* caption,
                    std::function<void(UINT, int)> StripCallbacks::*slot);
  BOOL CreateFader(int initial, UINT knob, UINT overlay);
  ClickHook VolumeForwarder();
  QString ValueText() const;
  void UpdateFaderTip();

  StripKind m_kind;
  UINT m_part = 0;
  UINT m_pictureId = 0;
  pictures::CPngImage m_picture;
  StripCallbacks m_callbacks;
  bool m_recordShown = true;
  bool m_inputShown = true;
  bool m_handMark = false;
  bool m_tipsOn = false;
  COLORREF m_labelColour = RGB(0x36, 0x49, 0x6F);
  int m_faderMaximum = 127;
  QString m_name;

  PartCtrl m_label;
  CSwBtn m_mute;
  CSwBtn m_solo;
  CSwBtn m_record;
  CSwBtn m_thru;
  CSwBtn m_input;
  Slider m_fader;
  CLevelMeter m_meter;
};

} // namespace mixerui
