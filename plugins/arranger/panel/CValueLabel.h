#pragma once
// CValueLabel: what the panel shows in place of a closed drop-down list: the list's current
// text over the label's picture, bold while the panel emphasises its labels. A click asks the
// panel (through the open-list message with the label's id) to open the list. [UI thread]

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>

class QComboBox;

namespace arranger {

class CValueLabel final : public QWidget {
 public:
  CValueLabel(QWidget* panel, int id, const QImage& picture);

  /// The list whose current text the label shows (not owned).
  void SetList(QComboBox* list) { m_list = list; }
  void SetTextColour(const QColor& colour) { m_textColour = colour; }
  /// Bold text while set.
  void SetEmphasis(bool emphasis) { m_emphasis = emphasis; }
  /// Called when the label takes the focus (the panel clears its emphasis then).
  void SetOnFocus(std::function<void()> onFocus) { m_onFocus = std::move(onFocus); }
  /// The tip "Panel" for the id 0, else string `id`.
  void SetTip(unsigned id);
  int Id() const { return m_id; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  int m_id;
  QImage m_picture;
  QPointer<QComboBox> m_list;
  QColor m_textColour;
  bool m_emphasis = false;
  std::function<void()> m_onFocus;
};

} // namespace arranger
