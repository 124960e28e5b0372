#pragma once
// CStateButton: the mixer's picture button. It shows one of eight looks cut from a vertical
// picture strip, optionally with a caption per look, follows the left mouse button while
// pressed and reports to its owner through hooks. Pure black pixels of the strip are left
// out, so the owner's background shows through them. What a press and a release do is left
// to CSwBtn and CRepeatBtn. The button draws when its owner calls Redraw or its state
// changes. [UI thread]

#include "shared/pictures/CPngImage.h"
#include "widgets/LookButton.h"

#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>

namespace mixerui {

/// Caption alignment bits.
inline constexpr UINT kAlignCentre = 0x1;
inline constexpr UINT kAlignRight = 0x2;
inline constexpr UINT kAlignMiddle = 0x4;

/// (control id, value, extra).
using ClickHook = std::function<void(UINT id, int value, int extra)>;
/// (message 0x100 or 0x101, control id, virtual key, repeat count, key flags).
using KeyHook = std::function<void(UINT message, UINT id, UINT key, int repeat, UINT flags)>;
/// The control that gained the focus.
using FocusHook = std::function<void(QWidget* control)>;

class CStateButton : public widgets::LookButton {
 public:
  /// The layers that widgets::SubstituteLook looks a look up in.
  enum class Layer { Pictures, Captions, HotRects };

  CStateButton();

  /// Makes the button a visible, zero-size child of `parent` at (x, y) with window text
  /// `text` ("Knobby" for null). FALSE when already created or without parent.
  BOOL Create(int x, int y, UINT id, QWidget* parent, const char* text = nullptr);
  /// Stores the click hook (required) and the inverted flag, resets the flags and loads the
  /// strip `pictureId` holding the looks of `stateMask`; the button takes the size of a look.
  BOOL SetImage(UINT pictureId, ClickHook hook, WORD stateMask, BOOL tabStop, BOOL inverted);
  /// One click area per look of `stateMask`, in look order (an empty one is the whole
  /// button). FALSE, all areas empty, when fewer are given.
  BOOL SetHotRects(WORD stateMask, const RECT* rects, int count);
  /// A caption per look of `stateMask` in its rectangle, cut after the last whole character
  /// that fits; `clipped` tells whether any look's caption was cut. FALSE (no caption)
  /// without font or with fewer rectangles than looks.
  virtual BOOL SetText(const QFont* font, const QString& text, WORD stateMask, const RECT* rects, int count,
                       UINT align, COLORREF colour, float enabledOpacity, float disabledOpacity, BOOL* clipped,
                       BOOL redraw);
  BOOL SetKeyHook(KeyHook hook);
  /// The tip shown over the button, also while it is disabled; RemoveToolTip takes it away.
  void SetToolTip(const QString& text) { setToolTip(text); }
  void RemoveToolTip() { setToolTip(QString()); }
  /// Draws the current look now, when the button is visible.
  void Redraw() override;
  void Enable(BOOL enable);
  /// The system took the press away (a dialog opened, the window lost the mouse): the press
  /// ends without a release.
  void CancelMode();
  /// Frees the strip and hides the button. TRUE.
  BOOL Destroy();

  int GetState() const { return CurrentLook(); }
  int MapState(int state, Layer layer) const;
  DWORD Flags() const { return LookFlags(); }
  UINT ControlId() const { return m_id; }
  /// Caption code units shown in `state` (-1 when the look has none).
  int TextLength(int state) const { return m_captions.Length(state); }

 protected:
  /// Calls the click hook; FALSE without one.
  virtual BOOL NotifyClick(int value, int extra);
  virtual void Draw(int state, QPainter& painter);

  void KeepVerticalAlignmentOnly() { m_align &= kAlignMiddle; }
  void SetFlag(DWORD flag, bool on) { SetLookFlags(on ? flag : 0, flag); }
  void CallKeyHook(UINT message, const QKeyEvent& event);

  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  void ClearText();

  bool m_created = false;
  UINT m_id = 0;
  ClickHook m_clickHook;
  KeyHook m_keyHook;

  pictures::CPngImage m_picture;
  int m_width = 0;
  int m_stateHeight = 0;
  std::array<int, widgets::kLookCount> m_offsets{};

  QString m_text;
  const QFont* m_font = nullptr;
  UINT m_align = 0;
  COLORREF m_textColour = 0;
  float m_enabledOpacity = 0.72f;
  float m_disabledOpacity = 0.5f;
  widgets::StateCaptions m_captions;
  int m_textHeight = 0;
};

} // namespace mixerui
