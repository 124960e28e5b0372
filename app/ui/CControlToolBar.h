#pragma once
// CControlToolBar: the step-record bar. A captioned, dockable tool bar whose face is the note
// palette control, an outside component: the bar creates the control of the first subkey under
// "Software\Corvane\Ressa\NotePalette", gives it a site and its face, passes the note palette
// state in and out whole and asks it for its size. The control calls back through the site:
// close (the frame hides the bar) and state changed (the frame takes the state over).
// [UI thread]

#include "app/ui/CTbToolBar.h"
#include "app/ui/NotePalette.h"
#include "app/ui/NotePaletteInterfaces.h"
#include "platform/com/ComPtr.h"

#include <functional>

namespace app {

class NotePaletteSite;

class CControlToolBar final : public CTbToolBar {
 public:
  /// What the control's calls ask of the frame that owns the bar.
  struct Owner {
    std::function<void()> hideBar;
    std::function<void()> takeState;
  };

  /// The registry key whose first subkey names the control's class.
  static constexpr const char* kControlKey = "Software\\Corvane\\Ressa\\NotePalette";

  explicit CControlToolBar(QWidget* parent = nullptr);
  ~CControlToolBar() override;

  /// Creates and connects the control; false (the bar is then to be deleted) when no control
  /// is registered, it cannot be made, refuses its site or has no palette interface.
  bool Create();
  /// The frame that owns the bar; without one the control's calls fail.
  void SetOwnerFrame(Owner owner);
  /// The control's state; false without a control or when it cannot give it.
  bool GetState(NotePaletteState& state) const;
  void SetState(const NotePaletteState& state);

 protected:
  void OnFloat() override;
  void OnDock() override;

 private:
  friend class NotePaletteSite;
  com::ComPtr<INotePaletteControl> m_control;
  com::ComPtr<INotePalette> m_palette;
  com::ComPtr<NotePaletteSite> m_site;
  Owner m_owner;
  bool m_hasOwner = false;
  QWidget* m_face;
};

} // namespace app
