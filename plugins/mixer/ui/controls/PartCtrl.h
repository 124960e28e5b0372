#pragma once
// PartCtrl: the name label of a unit strip. It shows the part name over the piece of the
// strip's background picture that lies under it, so the name looks painted on the strip; a
// name too wide is cut after the last whole character that fits. It takes no input and no
// tab stop. [UI thread]

#include "platform/com/GdiTypes.h"

#include <QFont>
#include <QImage>
#include <QString>
#include <QWidget>

namespace mixerui {

/// Text style bits.
inline constexpr UINT kStyleHorizontal = 0x0F;  ///< 1 centre, 2 right, else left
inline constexpr UINT kStyleVertical = 0xF0;    ///< 0x10 centre, 0x20 bottom, else top
inline constexpr UINT kStyleShadow = 0x100;
inline constexpr UINT kStyleClearType = 0x200;

/// Draws `text` in `rect` by the style word (a soft shadow first with kStyleShadow) in the
/// painter's pen colour at `opacity`.
void DrawStyledText(QPainter& painter, const QString& text, const QRect& rect, UINT style, float opacity);

class PartCtrl final : public QWidget {
 public:
  PartCtrl();

  /// A visible child of `parent` over the rectangle (in the parent's coordinates). FALSE
  /// without parent.
  BOOL Create(int left, int top, int right, int bottom, UINT id, QWidget* parent, const char* text = nullptr);
  /// Cuts the part of picture `pictureId` under the label as its background. FALSE (no
  /// background) when the picture is missing.
  BOOL SetBackground(UINT pictureId, UINT textStyle);
  /// The font is the owner's and must outlive the label.
  void SetFont(const QFont* font) { m_font = font; }
  /// The most bytes (UTF-8) of a label's text.
  static constexpr qsizetype kMostTextBytes = 255;

  /// Shows `text`, cut to kMostTextBytes after a whole character; `fits` tells whether all of
  /// what is kept fits. The same text again, or a text before the font is set, changes
  /// nothing. FALSE for an empty label.
  BOOL SetText(const QString& text, BOOL* fits, BOOL redraw);
  const QString& GetText() const { return m_text; }
  /// Code units shown (-1: all of the text).
  int FitLength() const { return m_fitLength; }
  COLORREF SetTextColor(COLORREF colour);
  void SetToolTip(const QString& text) { setToolTip(text); }
  void RemoveToolTip() { setToolTip(QString()); }
  void UpdateToolTipText(const QString& text);
  void Draw();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  static QString Capped(const QString& text);

 private:
  QRect m_rect;
  UINT m_id = 0;
  const QFont* m_font = nullptr;
  QString m_text;
  int m_fitLength = -1;
  QImage m_background;
  COLORREF m_textColour = RGB(0x33, 0x33, 0x33);
  float m_textOpacity = 1.0f;
  UINT m_textStyle = 0;
};

} // namespace mixerui
