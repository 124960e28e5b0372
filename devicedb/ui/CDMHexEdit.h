#pragma once
// CDMHexEdit: the edit of a system exclusive template. It shows the template's bytes as
// hexadecimal text in which only the digits marked "@" in the template can be changed, and
// only to another hexadecimal digit; the marked digits are shown in red. After each accepted
// digit it hands the new text (without markers, in upper case) to its owner. [UI thread]

#include <QPlainTextEdit>

#include <functional>
#include <string>
#include <vector>

namespace devicedb::ui {

class CDMHexEdit final : public QPlainTextEdit {
 public:
  explicit CDMHexEdit(QWidget* parent);

  /// Shows `text`: each "@" marks the character after it as changeable; the shown text is the
  /// text without markers in upper case.
  void SetTemplateText(const std::string& text);
  /// The shown text.
  const std::string& DisplayText() const { return m_display; }
  /// Indices into the shown text of the changeable characters, ascending.
  const std::vector<int>& MarkedPositions() const { return m_marked; }

  /// Called with the new shown text after each accepted digit.
  std::function<void(const std::string&)> onTextChanged;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  bool canInsertFromMimeData(const QMimeData*) const override { return false; }
  void insertFromMimeData(const QMimeData*) override {}
  void contextMenuEvent(QContextMenuEvent*) override {}

 private:
  void OnChar(char digit);
  void Render();

  std::string m_display;
  std::vector<int> m_marked;
};

} // namespace devicedb::ui
