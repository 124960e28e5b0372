#pragma once
// CImageButton: a child window drawn from a picture strip with one row per draw state, an
// optional under-layer strip, a snapshot of the panel background behind it with a
// transparent colour, an optional label fitted by whole characters and hit rectangles per
// state. Subclasses give the press and release behaviour (CRepeatButton, CSwBtn). The button
// paints when its state changes and when its owner calls Redraw. [UI thread]

#include "plugins/lyrics/ui/VersepaneResources.h"
#include "shared/pictures/CPngImage.h"
#include "widgets/LookButton.h"

#include <QFont>
#include <QImage>
#include <QWidget>

#include <array>
#include <functional>
#include <string>

namespace lyrics {

/// State flags.
inline constexpr DWORD kButtonOn = widgets::kLookFlagOn;
inline constexpr DWORD kButtonFocused = widgets::kLookFlagFocused;
inline constexpr DWORD kButtonDisabled = widgets::kLookFlagDisabled;
inline constexpr DWORD kButtonPressed = widgets::kLookFlagPressed;

/// Draw states.
enum DrawState : int {
  kDrawNormal = widgets::kLookNormal,
  kDrawFocused = widgets::kLookFocused,
  kDrawOn = widgets::kLookOn,
  kDrawOnFocused = widgets::kLookOnFocused,
  kDrawDisabled = widgets::kLookDisabled,
  kDrawDisabledOn = widgets::kLookDisabledOn,
  kDrawPressed = widgets::kLookPressed,
  kDrawPressedOn = widgets::kLookPressedOn,
  kDrawStateCount = widgets::kLookCount
};

/// Label alignment flags.
inline constexpr UINT kLabelCentre = 0x1;
inline constexpr UINT kLabelRight = 0x2;
inline constexpr UINT kLabelCentreVertically = 0x4;

/// The layers GetStateRow looks a state up in.
enum class ButtonLayer { Main, Under, Label, HitRect };

/// Called with (control id, value, extra).
using ButtonCallback = std::function<void(int, int, int)>;
/// Called with (message 0x100 or 0x101, control id, key, repeat count, flags).
using ButtonKeyCallback = std::function<void(UINT, int, int, int, UINT)>;

class CImageButton : public widgets::LookButton {
 public:
  CImageButton();
  ~CImageButton() override;

  /// Makes the button a zero-size child of `owner` at (x, y) named `name` ("Knobby" for
  /// null); its object name is the control id. FALSE when already created or without owner.
  BOOL Create(int x, int y, int id, QWidget* owner, const char* name = nullptr);
  /// Sets the notify callback (null fails), clears the flags and loads the strip.
  BOOL Init(UINT pictureId, ButtonCallback notify, WORD stateMask, BOOL tabStop);
  /// Loads the main strip and sizes the button to its width and row height. FALSE when one
  /// is loaded, the picture is missing or the mask names no state.
  BOOL SetImage(UINT pictureId, WORD stateMask);
  /// Loads (or with id 0 drops) the under-layer strip drawn below the main one at `alpha`.
  BOOL SetUnderImage(UINT pictureId, WORD stateMask, float alpha);
  /// Takes the part of picture `pictureId` at `origin` (the creation position when null)
  /// behind the button as its background; `transparent` becomes invisible in the strips.
  /// Id 0 drops the background.
  BOOL SetBackground(UINT pictureId, COLORREF transparent, const POINT* origin);
  /// A label: the bytes of `text` that fit each state's rectangle (states of `stateMask` in
  /// order), aligned by `align`, in `colour` at the enabled or disabled alpha. FALSE (label
  /// off) without font or with fewer rectangles than states.
  virtual BOOL SetLabel(const QFont* font, const std::string& text, WORD stateMask, const RECT* rects, int count,
                        UINT align, COLORREF colour, float alphaEnabled, float alphaDisabled, BOOL* truncated,
                        BOOL redraw);
  /// One hit rectangle per state of `stateMask` (an empty one is the whole button). FALSE and
  /// all cleared when too few are given.
  BOOL SetHitRects(WORD stateMask, const RECT* rects, int count);
  void SetTabStop(BOOL tabStop);
  void SetKeyCallback(ButtonKeyCallback callback) { m_keyCallback = std::move(callback); }
  /// Shows `text` as the button's tool tip (replacing the one shown before); RemoveToolTip
  /// takes it away.
  void SetToolTip(const QString& text) { setToolTip(text); }
  void RemoveToolTip() { setToolTip(QString()); }
  /// Draws the current state now (when the button is visible).
  void Redraw() override;
  void SetFlags(DWORD value, DWORD mask) { SetLookFlags(value, mask); }
  DWORD GetFlags(DWORD mask) const { return LookFlags() & mask; }
  int GetRowHeight() const { return m_rowHeight; }
  int GetWidth() const { return m_buttonWidth; }
  /// Destroys the window's content: both strips and the background go.
  BOOL Destroy();

  DrawState GetDrawState() const { return static_cast<DrawState>(CurrentLook()); }
  /// The state whose entry `layer` uses for `state`: its own, else the first present
  /// fallback, else normal.
  virtual DrawState GetStateRow(DrawState state, ButtonLayer layer) const;
  /// The row offset of `state` in the main strip (-1 when absent).
  int RowOffset(DrawState state) const { return m_rows[state]; }
  /// The bytes of the label that fit in `state`'s rectangle (-1 when absent).
  int FittedLength(DrawState state) const { return m_label.Length(state); }
  /// What the button shows now.
  const QImage& Picture() const { return m_picture; }

 protected:
  virtual void Notify(int value, int extra);
  virtual void Paint(DrawState state, QImage& target);
  /// Bytes of `text` that fit `rect` by whole characters, -1 for an empty rectangle.
  int FitText(const std::string& text, const QRect& rect);
  int ControlId() const { return m_id; }
  UINT m_align = 0;

  /// A disabled button takes no press; the other buttons than the left one stop here.
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  /// Where the button is let go counts as the last move.
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  using Rows = std::array<int, kDrawStateCount>;
  static bool ComputeRows(WORD mask, int rowHeight, Rows& rows);
  void DrawStrip(QPainter& painter, const pictures::CPngImage& strip, const Rows& rows, DrawState state, float alpha);

  PictureSession m_session;
  bool m_created = false;
  int m_id = 0;
  QPoint m_createdAt;
  ButtonCallback m_notify;
  ButtonKeyCallback m_keyCallback;

  pictures::CPngImage m_main;
  Rows m_rows{};
  int m_buttonWidth = 0;
  int m_rowHeight = 0;
  pictures::CPngImage m_under;
  Rows m_underRows{};
  float m_underAlpha = 0.5f;
  QImage m_background;
  pictures::COLORALPHA m_key{0, 1.0f};

  bool m_labelOn = false;
  QFont m_labelFont;
  std::string m_labelText;
  COLORREF m_labelColour = 0;
  float m_alphaEnabled = 0.72f;
  float m_alphaDisabled = 0.5f;
  widgets::StateCaptions m_label;
  QSize m_fittedSize;

  QImage m_picture;
};

} // namespace lyrics
