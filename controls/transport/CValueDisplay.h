#pragma once
// CValueDisplay: a value shown as text, flush right over a background picture, that may
// blink; a double-click opens an editor over it (CInplaceEdit), and what the typed text means
// is the subclass's OnTextEntered. Enter, Up and Down accept the text, Escape discards it, and
// a focus loss by other means repeats the verdict of the key that ended the previous edit
// (discard for the first).
//
// Displays report typed values to their panel through a value-change entry: (the display's
// id, the value's size in bytes (4 or 8), the value, whether to act on it). [UI thread]

#include "controls/transport/CInplaceEdit.h"
#include "shared/timers/WidgetTimer.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace transport {

/// The child id of a display's editor.
inline constexpr UINT kEditorId = 1019;

using ValueChangeEntry = std::function<void(UINT id, int kind, std::int64_t value, BOOL notify)>;

class CValueDisplay : public QWidget {
 public:
  CValueDisplay();
  ~CValueDisplay() override;

  /// Becomes a hidden child of `parent` at `rect` with id `id`, a copy of `background`, the
  /// fonts (not owned; the editor copies its own) and the colours; FALSE when the copy or the
  /// editor fails.
  BOOL Create(QWidget* parent, const QRect& rect, UINT id, COLORREF textColour,
              COLORREF editTextColour, const pictures::CPngImage* background, const QFont* font,
              const QFont* editFont);
  void SetText(const char* text);
  const std::string& Text() const { return m_strText; }
  /// Blinks the text every 500 ms, or stops and shows it.
  void SetBlink(BOOL on);
  bool TextShown() const { return m_bTextShown; }
  /// Replaces the blink timer (the default runs on Qt's timers).
  void UseTimer(std::unique_ptr<timers::WidgetTimer> timer);
  void DrawTextNow();

  void AddToolTip(const char* text);
  void RemoveToolTip();
  void SetToolTipText(const char* text);

  /// Opens the editor over the display with the shown text selected.
  void StartEdit();
  CInplaceEdit* Editor() const { return m_edit.get(); }
  UINT Id() const { return m_id; }
  void SetValueChangeEntry(ValueChangeEntry entry) { m_valueChange = std::move(entry); }

  /// What a typed text means; TRUE when it was taken.
  virtual BOOL OnTextEntered(const std::string& text) = 0;

  /// The text colour as drawn: when disabled each channel is raised by 50 modulo 256.
  static COLORREF DrawnColour(COLORREF colour, bool enabled);

 protected:
  void ReportValue(UINT id, int kind, std::int64_t value, BOOL notify);
  /// The editor lost the focus: the edit ends.
  void OnEditKillFocus();

  void paintEvent(QPaintEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

  std::string m_strText;
  pictures::CPngImage m_background;
  const QFont* m_pFont = nullptr;
  COLORREF m_crText = RGB(255, 255, 255);

 private:
  BOOL CreateEditor();
  void OnBlink();

  std::unique_ptr<CInplaceEdit> m_edit;
  const QFont* m_pEditFont = nullptr;
  COLORREF m_crEditText = RGB(0, 0, 0);
  bool m_bBlink = false;
  bool m_bTextShown = true;
  std::unique_ptr<timers::WidgetTimer> m_blinkTimer;
  UINT m_id = 0;
  ValueChangeEntry m_valueChange;
};

} // namespace transport
