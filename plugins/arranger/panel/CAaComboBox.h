#pragma once
// CAaComboBox: the panel's drop-down list. Its items are drawn by a delegate in the module's
// interface font and the list's text colour, the selected item on a fixed highlight; an item
// is as high as the font plus 3 pixels. When its popup closes it says so. [UI thread]

#include <QComboBox>

#include <functional>

namespace arranger {

class CAaComboBox final : public QComboBox {
 public:
  CAaComboBox(QWidget* panel, int id);

  void SetTextColour(const QColor& colour);
  const QColor& TextColour() const { return m_textColour; }
  /// The height of one item: the font's pixel height plus 3.
  int ItemHeight() const;
  /// Called after the popup closed, picked or not.
  void SetOnClosedUp(std::function<void()> onClosedUp) { m_onClosedUp = std::move(onClosedUp); }
  int Id() const { return m_id; }

  void hidePopup() override;

 private:
  int m_id;
  QColor m_textColour;
  std::function<void()> m_onClosedUp;
};

} // namespace arranger
