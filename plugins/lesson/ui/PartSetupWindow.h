#pragma once
// The part set-up's window: the Melody, Left Hand and Right Hand toggle buttons on the panel
// colour. It shows the panel's button states (Sync) and hands the clicks to it. [UI thread]

#include "plugins/lesson/CPart_Setup.h"
#include "plugins/lesson/ui/CRgnBtn.h"

#include <QWidget>

namespace lesson {

class PartSetupWindow final : public QWidget {
public:
  PartSetupWindow(CPart_Setup& setup, QWidget* parent);
  /// The three buttons; FALSE when a picture is missing.
  BOOL Create();
  /// Shows the panel's button states.
  void Sync();
  CRgnPushButton& Button(int button) { return m_buttons[button]; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  void OnButton(UINT command);

  CPart_Setup& m_setup;
  CRgnPushButton m_buttons[kPartButtonCount];
};

} // namespace lesson
