#pragma once
// CBitmapButton: a flat button drawn from three pictures of the module's bundle: normal,
// pressed (while held down) and disabled, each stretched over the button. A click (press and
// release over the button) reports the button's child id to its owner. [UI thread]

#include "shared/pictures/CPngImage.h"

#include <QAbstractButton>

#include <functional>

namespace tempo {

/// Receives the child id of a button that was clicked or repeats.
using CommandCallback = std::function<void(unsigned id)>;

class CBitmapButton : public QAbstractButton {
 public:
  /// A button with child id `id` under `parent`, at `geometry`, reporting to `command`.
  CBitmapButton(QWidget* parent, unsigned id, const QRect& geometry, CommandCallback command);

  /// Loads the three pictures (bitmap ids of the module's bundle); FALSE when any is missing.
  BOOL LoadBitmaps(unsigned normal, unsigned pressed, unsigned disabled);
  unsigned Id() const { return m_id; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  /// Sends the button's command to its owner.
  void SendCommand() const;

 private:
  unsigned m_id;
  CommandCallback m_command;
  pictures::CPngImage m_normal;
  pictures::CPngImage m_pressed;
  pictures::CPngImage m_disabled;
};

} // namespace tempo
