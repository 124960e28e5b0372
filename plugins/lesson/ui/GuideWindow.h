#pragma once
// The lesson guide's window: the timing and keys toggle buttons on the panel colour. It shows
// the guide's button states (Sync), forwards clicks to the guide under the lesson lock, and
// starts or stops the player for the guide's posted commands 5016 and 5017, outside the lock.
// [UI thread]

#include "plugins/lesson/LessonEvents.h"
#include "plugins/lesson/ui/CRgnBtn.h"
#include "plugins/lesson/ui/CommandTarget.h"

#include <QWidget>

namespace lesson {

class CEKB_Doc;
class CGuide;

class GuideWindow final : public QWidget {
public:
  /// A window for `guide` of `document` under `parent`; Create makes its buttons.
  GuideWindow(CEKB_Doc& document, CGuide& guide, QWidget* parent);
  /// Puts every lamp of the keyboard out.
  ~GuideWindow() override;
  /// The two buttons; FALSE when a picture is missing.
  BOOL Create();
  /// Shows the guide's button states.
  void Sync();
  CRgnPushButton& TimingButton() { return m_timing; }
  CRgnPushButton& KeysButton() { return m_keys; }
  CommandTarget& Commands() { return m_commands; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  void OnButton(UINT command);
  void OnCommand(UINT command);

  CEKB_Doc& m_doc;
  CGuide& m_guide;
  CRgnPushButton m_timing;
  CRgnPushButton m_keys;
  CommandTarget m_commands;
};

/// Shows `state` on `button`: checked (toggles only), disabled and the tool tip.
void ApplyButtonState(CRgnBtn& button, const ButtonState& state);

} // namespace lesson
