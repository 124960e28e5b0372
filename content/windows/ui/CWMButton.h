#pragma once
// The skinned buttons: a hover-aware widget with a command id, a state (1 normal: the only
// state that highlights and sends; 2 selected: shown pressed, never sends), a text in a text
// style and a tooltip, and its variants that draw skin images, menu text, tab text or a
// two-state picture. A click is sent as ZOLM_BUTTON_MSG (id, 0) to the parent, or to the
// toggle's target, and waits for it. A button with a tooltip text relays its mouse events
// to its tooltip control ("CWMButton.ToolTipCtrl", or the toggle's outside one). [UI thread]

#include "content/windows/skin/CWMSkin.h"
#include "content/windows/ui/CWMToolTip.h"

#include <QPointer>
#include <QRegion>
#include <QWidget>

namespace windows {

class CWMButton : public QWidget {
 public:
  /// A visible child at `rect` with a command id and text; `style` (may be null) is copied.
  CWMButton(QWidget* parent, const QRect& rect, int id, const std::string& text, const CWMTextStyle* style);

  int Id() const { return m_id; }
  int State() const { return m_state; }
  void SetState(int state);
  bool Pressed() const { return m_pressed; }
  bool Hovered() const { return m_hover; }
  const std::string& Text() const { return m_text; }
  void SetText(const std::string& text) { m_text = text; }
  /// Non-empty: the tooltip control shows `text` for this button; empty: no tip.
  void SetTooltipText(const std::string& text);
  const std::string& TooltipText() const { return m_tooltipText; }
  /// The control that shows this button's tip.
  virtual CWMToolTip* ToolTip() const { return m_toolTip; }
  /// Sends the click on press (menu buttons) instead of on release.
  void SetSendOnPress(bool onPress) { m_sendOnPress = onPress; }

 protected:
  /// Draws the picture for the current state.
  virtual void DrawPicture(QPainter& painter) {}
  /// Draws the text over the client rectangle.
  virtual void DrawText(QPainter& painter) {}
  /// Where the click goes: the parent unless a variant says otherwise.
  virtual QWidget* ClickTarget() const { return parentWidget(); }

  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

  void SendClick();

  CWMTextStyle m_style;
  std::string m_text;

 private:
  void RelayToToolTip(const QMouseEvent& event);
  void PopToolTip();

  int m_id;
  int m_state = 1;
  bool m_hover = false;
  bool m_pressed = false;
  bool m_sendOnPress = false;
  std::string m_tooltipText;
  CWMToolTip* m_toolTip;
};

/// The colour key of the skin's button images: their white pixels are transparent.
constexpr COLORREF kButtonImageKey = 0xFFFFFF;

/// A button drawn from three images; its window is shaped by its up image.
class CWMImageButton : public CWMButton {
 public:
  using CWMButton::CWMButton;
  /// Replaces the images; with an up image the button takes its size and its shape
  /// (colour key `key`, tolerance 0x101010). A missing up image keeps size and shape.
  void SetImages(ImageRef up, ImageRef down, ImageRef over, COLORREF key);
  /// The images of a BUTTON element (none when it is missing).
  void SetImages(const CWMButtonElement* element, COLORREF key);
  const CWMImage* UpImage() const { return m_up.get(); }

 protected:
  void DrawPicture(QPainter& painter) override;
  /// The image of the current state (may be null).
  virtual const CWMImage* StateImage() const;

  ImageRef m_up;
  ImageRef m_down;
  ImageRef m_over;
};

/// A menu-bar button: sends on press; text centred, inactive colour in state 2.
class CWMMenuButton : public CWMImageButton {
 public:
  CWMMenuButton(QWidget* parent, const QRect& rect, int id, const std::string& text, const CWMTextStyle* style);

 protected:
  void DrawText(QPainter& painter) override;
};

/// A tab or status-bar button: down image while pressed or selected; hand cursor.
class CWMTabButton : public CWMImageButton {
 public:
  CWMTabButton(QWidget* parent, const QRect& rect, int id, const std::string& text, const CWMTextStyle* style,
               bool rightAligned = false);
  bool RightAligned() const { return m_rightAligned; }

 protected:
  const CWMImage* StateImage() const override;
  void DrawText(QPainter& painter) override;

 private:
  bool m_rightAligned;
};

/// A side bar's collapse tab: over image while toggled on, else up; clicks go to its target;
/// its tip is shown by the bar's tooltip control.
class CWMToggleButton : public CWMImageButton {
 public:
  CWMToggleButton(QWidget* parent, QWidget* target, int id, std::string offTip, std::string onTip,
                  CWMToolTip* toolTip);
  void SetToggled(bool toggled);
  bool Toggled() const { return m_toggled; }
  CWMToolTip* ToolTip() const override { return m_outsideToolTip ? m_outsideToolTip.data() : CWMImageButton::ToolTip(); }

 protected:
  const CWMImage* StateImage() const override;
  QWidget* ClickTarget() const override { return m_target; }

 private:
  QPointer<QWidget> m_target;
  QPointer<CWMToolTip> m_outsideToolTip;
  bool m_toggled = false;
  std::string m_offTip;
  std::string m_onTip;
};

} // namespace windows
