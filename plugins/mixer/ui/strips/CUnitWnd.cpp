/*
 * Builds one mixer strip out of child controls laid over a background picture, with the set of
 * controls chosen by StripKind. What the user does goes out through m_callbacks, each call
 * carrying the strip's part number; the setters bring the document's values back in. Create has to
 * come before the calls that work on finished controls, but the shown flags and the fader maximum
 * are kept in members and applied when the controls are made. m_tipsOn decides whether the tips
 * that show a state follow its changes.
 */
#include "plugins/mixer/ui/strips/CUnitWnd.h"

#include "plugins/mixer/ui/MixerResources.h"
#include "plugins/mixer/ui/window/CFocusGrid.h"

#include <QContextMenuEvent>
#include <QPainter>

namespace mixerui {

namespace {

inline constexpr UINT kLabelTextStyle = 512;

// Where each control sits in a strip (the switches take their size from their pictures).
constexpr RECT kLabelRect{7, 7, 67, 27};
constexpr POINT kMuteAt{68, 6};
constexpr POINT kSoloAt{84, 6};
constexpr POINT kRecordAt{100, 6};
// Shares its place with the input switch below: thru is made for guide strips and input for
// recording strips, so the two never meet.
constexpr POINT kThruAt{123, 10};
constexpr POINT kInputAt{123, 10};
constexpr RECT kFaderRect{133, 4, 213, 18};
constexpr POINT kMeterAt{134, 11};

} // namespace

CUnitWnd::CUnitWnd(StripKind kind) : m_kind(kind) {
  // Qt does not erase the background for this widget, so the picture drawn in paintEvent has to
  // cover the strip.
  setAttribute(Qt::WA_OpaquePaintEvent);
  if (kind == StripKind::Master) m_labelColour = RGB(204, 0, 0);
}

CUnitWnd::~CUnitWnd() = default;

BOOL CUnitWnd::Create(int x, int y, QWidget* owner, UINT part, UINT pictureId, StripCallbacks callbacks) {
  // Checked first, so that a missing owner or picture leaves the widget without a parent and
  // hidden.
  if (!owner || !LoadMixerPicture(m_picture, pictureId)) return FALSE;
  setParent(owner);
  setGeometry(x, y, kStripWidth, kStripHeight);
  setWindowTitle("CUnitWnd");
  m_part = part;
  m_pictureId = pictureId;
  // Has to be in place before CreateControls, which hands the key and focus hooks on to each
  // control.
  m_callbacks = std::move(callbacks);
  show();
  return CreateControls();
}

// `slot` points to the member of StripCallbacks to call, so one forwarder serves all switches. It
// is looked up at the click, and an empty callback is skipped.
BOOL CUnitWnd::CreateSwitch(CSwBtn& button, int x, int y, UINT id, UINT pictureId, WORD mask, const char* caption,
                            std::function<void(UINT, int)> StripCallbacks::*slot) {
  if (!button.Create(x, y, id, this, caption)) return FALSE;
  const auto forward = [this, slot, &button](UINT, int value, int) {
    if (const auto& callback = m_callbacks.*slot) callback(m_part, value);
    // The thru tip names the current state, so a click has to change it too; SetThru does the same
    // for changes that come from outside.
    if (&button == &m_thru && m_tipsOn) m_thru.UpdateToolTipText(MixerString(value ? kStringThruOn : kStringThruOff));
  };
  if (!button.SetImage(pictureId, forward, mask, TRUE, FALSE)) return FALSE;
  button.SetKeyHook(m_callbacks.key);
  button.SetFocusHook(m_callbacks.focus);
  return TRUE;
}

// Reports the value first and then renews the tip. SetPicture needs a second one, because
// SetImages takes the handler along with the pictures.
ClickHook CUnitWnd::VolumeForwarder() {
  return [this](UINT, int value, int) {
    if (m_callbacks.volume) m_callbacks.volume(m_part, value);
    UpdateFaderTip();
  };
}

BOOL CUnitWnd::CreateFader(int initial, UINT knob, UINT overlay) {
  if (!m_fader.Create(kFaderRect.left, kFaderRect.top, kFaderRect.right, kFaderRect.bottom, kStripFader, this))
    return FALSE;
  if (!m_fader.SetImages(TRUE, knob, overlay, m_pictureId, VolumeForwarder())) return FALSE;
  m_fader.SetKeyHook(m_callbacks.key);
  m_fader.SetFocusHook(m_callbacks.focus);
  // The scale stays 0 to 127 while the limits may stop the knob earlier, at a maximum that
  // SetFaderMaximum may have set before the fader existed.
  m_fader.SetRange(0, 127, initial);
  m_fader.SetLimits(0, m_faderMaximum);
  m_fader.SetValue(initial, TRUE);
  return TRUE;
}

BOOL CUnitWnd::CreateControls() {
  const bool named = m_kind != StripKind::Backing && m_kind != StripKind::Master;
  const int labelDown = MixerNumber(kStringLabelOffset);
  // Top and bottom move by the same offset, so the label stays 20 high: an offset of 2 gives 9 to
  // 29.
  if (!m_label.Create(kLabelRect.left, kLabelRect.top + labelDown, kLabelRect.right, kLabelRect.bottom + labelDown,
                      kStripLabel, this, named ? "Group" : "") ||
      !m_label.SetBackground(m_pictureId, kLabelTextStyle))
    return FALSE;
  m_label.SetTextColor(m_labelColour);
  if (!CreateSwitch(m_mute, kMuteAt.x, kMuteAt.y, kStripMute, kPictureMute, 0xFD00, "M", &StripCallbacks::mute))
    return FALSE;
  // Backing and master strips get no solo switch. Controls that are not made keep no parent, which
  // other methods use to tell them apart.
  if (m_kind == StripKind::Guide || m_kind == StripKind::Playback || m_kind == StripKind::Recording) {
    if (!CreateSwitch(m_solo, kSoloAt.x, kSoloAt.y, kStripSolo, kPictureSolo, 0xFD00, "S", &StripCallbacks::solo))
      return FALSE;
  }
  if (m_kind == StripKind::Guide) {
    if (!CreateSwitch(m_record, kRecordAt.x, kRecordAt.y, kStripRecord, kPictureRecord, 0xFD00, "R",
                      &StripCallbacks::record) ||
        !CreateSwitch(m_thru, kThruAt.x, kThruAt.y, kStripThru, kPictureThru, 0xFD00, "P", &StripCallbacks::thru))
      return FALSE;
    // Applies what ShowRecord was told before the switch existed.
    m_record.setVisible(m_recordShown);
  }
  const bool master = m_kind == StripKind::Master;
  // Guide and backing strips start at 100, the others at 101, until SetVolume brings the real
  // value.
  const int initial = (m_kind == StripKind::Guide || m_kind == StripKind::Backing) ? 100 : 101;
  if (!CreateFader(initial, master ? kPictureMasterKnob : kPictureFaderKnob,
                   master ? kPictureMasterOverlay : kPictureFaderOverlay))
    return FALSE;
  if (!m_meter.Create(kMeterAt.x, kMeterAt.y, kStripMeter, this) ||
      !m_meter.SetImage(master ? kPictureStereoMeter : kPictureMonoMeter, kMeterRight))
    return FALSE;
  m_meter.SetRange(0, 127);
  if (m_kind == StripKind::Recording) {
    if (!CreateSwitch(m_record, kRecordAt.x, kRecordAt.y, kStripRecord, kPictureRecord, 0xFD00, "R",
                      &StripCallbacks::record) ||
        !CreateSwitch(m_input, kInputAt.x, kInputAt.y, kStripInput, kPictureInputMonitor, 0xF100, "IN",
                      &StripCallbacks::input))
      return FALSE;
    m_record.setVisible(m_recordShown);
    m_input.setVisible(m_inputShown);
  }
  // Shows the name held so far.
  m_label.SetText(m_name, nullptr, TRUE);
  return TRUE;
}

void CUnitWnd::SetFont(const QFont* font) { m_label.SetFont(font); }

// Call it after Create, since a control counts as present when this strip is its parent. Missing
// ones take an empty cell, so that the same control stands in the same column in each row: a
// playback strip adds mute, solo, three empty cells and the fader.
void CUnitWnd::SetFocusGrid(CFocusGrid* grid, int row) {
  if (!grid) return;
  for (QWidget* control : std::initializer_list<QWidget*>{&m_mute, &m_solo, &m_record, &m_thru, &m_input, &m_fader}) {
    if (control->parentWidget() == this) {
      grid->AddControl(control, row);
    } else {
      grid->AddEmpty(row);
    }
  }
}

void CUnitWnd::SetToolTips() {
  m_label.SetToolTip(m_name);
  m_mute.SetToolTip(MixerString(kStringTipMute));
  m_solo.SetToolTip(MixerString(kStringTipSolo));
  const bool audio = m_kind == StripKind::Playback || m_kind == StripKind::Recording;
  m_record.SetToolTip(MixerString(audio ? kStringTipAudioRecording : kStringTipMidiRecording));
  m_thru.SetToolTip(MixerString(m_thru.GetCheck() ? kStringThruOn : kStringThruOff));
  m_input.SetToolTip(MixerString(kStringTipInputMonitor));
  // Set before UpdateFaderTip, which does nothing while tips are off.
  m_tipsOn = true;
  UpdateFaderTip();
}

void CUnitWnd::RemoveToolTips() {
  for (CStateButton* button : {static_cast<CStateButton*>(&m_mute), static_cast<CStateButton*>(&m_solo),
                               static_cast<CStateButton*>(&m_record), static_cast<CStateButton*>(&m_thru),
                               static_cast<CStateButton*>(&m_input)})
    button->RemoveToolTip();
  m_label.RemoveToolTip();
  m_fader.RemoveToolTip();
  // From here on clicks and volume changes no longer put tips back on the thru switch and the
  // fader.
  m_tipsOn = false;
}

// `tipText` replaces the whole tip and wins over `tipSuffix`, which is added to the name; with
// neither the tip is the name.
void CUnitWnd::SetName(const QString& name, const QString* tipSuffix, const QString* tipText) {
  BOOL fits = TRUE;
  m_label.SetText(name, &fits, FALSE);
  QString shown = name;
  // With the hand mark on, a name too long for the label gives up its last blank to gain room:
  // "Grand Piano L" becomes "Grand PianoL". A name without a blank stays as it is.
  if (m_handMark && !fits) {
    const qsizetype blank = name.lastIndexOf(' ');
    if (blank >= 0) {
      shown = name.left(blank) + name.mid(blank + 1);
      m_label.SetText(shown, nullptr, FALSE);
    }
  }
  if (tipText) {
    m_label.SetToolTip(*tipText);
  } else if (tipSuffix) {
    m_label.SetToolTip(name + *tipSuffix);
  } else {
    m_label.SetToolTip(name);
  }
  // The full name is kept, not the shortened one, so the tips set later show it whole.
  m_name = name;
  m_label.Draw();
}

void CUnitWnd::SetThru(int on) {
  m_thru.SetCheck(on, TRUE);
  if (m_tipsOn) m_thru.UpdateToolTipText(MixerString(on ? kStringThruOn : kStringThruOff));
}

void CUnitWnd::SetVolume(int value) {
  m_fader.SetValue(value, TRUE);
  UpdateFaderTip();
}

// The text comes from the owner, which gets the value and its range of 0 to 127; without that
// callback it is empty.
QString CUnitWnd::ValueText() const {
  return m_callbacks.valueText ? m_callbacks.valueText(m_fader.GetValue(), 0, 127) : QString();
}

void CUnitWnd::UpdateFaderTip() {
  if (m_tipsOn) m_fader.SetToolTip(ValueText());
}

void CUnitWnd::ShowRecord(bool on) {
  m_recordShown = on;
  // The parent is tested because showing a widget without one would open it as a window of its
  // own.
  if (m_record.parentWidget() == this) m_record.setVisible(on);
}

void CUnitWnd::ShowInputMonitor(bool on) {
  m_inputShown = on;
  if (m_input.parentWidget() == this) m_input.setVisible(on);
}

// Covers the record and thru switches; mute, solo and the fader stay usable.
void CUnitWnd::SetDisabled(bool on) {
  m_record.Enable(!on);
  m_thru.Enable(!on);
}

// Meant for the master strip, as the fader is given the master's knob and overlay. The same
// picture again, or one that cannot be loaded, leaves label and fader alone.
void CUnitWnd::SetPicture(UINT pictureId) {
  if (pictureId == m_pictureId || !LoadMixerPicture(m_picture, pictureId)) return;
  m_pictureId = pictureId;
  m_label.SetBackground(pictureId, kLabelTextStyle);
  // Read before the new images are set and put back afterwards, so the knob keeps its place
  // whatever SetImages does to it.
  const int value = m_fader.GetValue();
  m_fader.SetImages(TRUE, kPictureMasterKnob, kPictureMasterOverlay, pictureId, VolumeForwarder());
  m_fader.SetValue(value, TRUE);
  update();
}

// Limits the knob's travel without changing the scale, and keeps the value for a fader made later.
void CUnitWnd::SetFaderMaximum(int value) {
  m_fader.SetLimits(0, value);
  m_faderMaximum = value;
}

void CUnitWnd::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  pictures::DeviceContext dc;
  dc.painter = &painter;
  m_picture.Draw(&dc, 0, 0);
}

// The position is passed in screen coordinates, as a popup menu needs it. Without a menu callback
// the click has no effect.
void CUnitWnd::contextMenuEvent(QContextMenuEvent* event) {
  if (m_callbacks.menu) m_callbacks.menu(m_part, event->globalPos());
}

} // namespace mixerui
