#pragma once
// CVstiFrame and CVstiView: the editor window of a VST instrument. The frame takes the size of
// the instrument's editor rectangle (opcode 13), else a default size. The view opens the editor
// in a native child window (opcode 14 with its X11 window, then 20) and gives it an idle call
// (19) every 100 ms; closing sends 15 once. Without an X11 window (offscreen, Wayland) the
// editor is not opened: the instrument would call X11 on a number that names no window. Key
// messages reaching the view go to the page site's accelerator translation first. [UI thread]

#include "plugins/synthhost/ui/EditorFrame.h"

#include <QBasicTimer>

#include <cstdint>
#include <functional>

namespace vst2 {
struct AEffect;
}

namespace synthhost {

/// The native window of `widget` that an instrument may draw into, 0 for none.
using NativeWindowOf = std::function<std::uintptr_t(QWidget& widget)>;
/// Replaces how native windows are found (null: the X11 window under xcb, else none); tests
/// install one. Returns the previous one.
NativeWindowOf SetNativeWindowOf(NativeWindowOf find);

inline constexpr int kEditorIdleMs = 100;

class CVstiView final : public QWidget {
 public:
  CVstiView(QWidget* frame, CSynthTable& entry, IUnknown* pageSite);
  ~CVstiView() override;
  /// True while the instrument's editor is open in the view.
  bool EditorOpen() const { return m_effect != nullptr; }

 protected:
  void timerEvent(QTimerEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  vst2::AEffect* m_effect = nullptr;
  QBasicTimer m_idle;
  IUnknown* m_pageSite;
};

class CVstiFrame final : public EditorFrame {
 public:
  /// The editor window of `entry` (a loaded VST instrument).
  static CVstiFrame* Open(CSynthTable& entry, IUnknown* pageSite);
  CVstiView& View() { return *m_view; }

 private:
  CVstiFrame(CSynthTable& entry, IUnknown* pageSite);
  CVstiView* m_view;
};

} // namespace synthhost
