#pragma once
// CAaBitmapButton: the panel's Create and Delete buttons. Each paints one of three pictures
// (disabled at its id, pressed at id + 1, normal at id + 2) with its caption centred in the
// module's interface font, moved 2 pixels right and down while pressed. [UI thread]

#include <QAbstractButton>

namespace arranger {

class CAaBitmapButton final : public QAbstractButton {
 public:
  CAaBitmapButton(QWidget* panel, int id);

  void SetImage(unsigned pictureId) { m_image = pictureId; }
  void SetColours(const QColor& enabled, const QColor& disabled);
  /// The tip "CreateButton" for the id 0, else string `id`.
  void SetTip(unsigned id);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  unsigned m_image = 0;
  QColor m_enabledColour, m_disabledColour;
};

} // namespace arranger
