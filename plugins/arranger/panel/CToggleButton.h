#pragma once
// CToggleButton: a part button that stays on or off; a click released over it flips it. It
// shows one of eight faces, picked by its checked, enabled and pressed states: a picture, an
// optional text and the text's colour. [UI thread]

#include <QAbstractButton>

#include <array>

namespace arranger {

class CToggleButton final : public QAbstractButton {
 public:
  CToggleButton(QWidget* panel, int id, int index);

  /// One face; each state index is 0 or 1 (other values change nothing). A picture id of 0
  /// draws the face as a grey square.
  void SetFace(int checked, int enabled, int pressed, unsigned pictureId, const QString& text, const QColor& colour);
  void SetShowText(bool show) { m_showText = show; }
  /// The tip "Toggle Button" for the id 0, else string `id`.
  void SetTip(unsigned id);
  int Index() const { return m_index; }
  /// The face the current states pick: pressed + 2 x enabled + 4 x checked.
  int FaceIndex() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Face {
    unsigned picture = 0;
    QString text;
    QColor colour;
  };
  int m_index;
  bool m_showText = false;
  std::array<Face, 8> m_faces{};
};

} // namespace arranger
