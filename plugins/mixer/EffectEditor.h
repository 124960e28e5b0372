#pragma once
// The window that edits one insert effect. The slot stays free of any window toolkit: the
// window layer installs a factory that makes the window, and the window tells the slot when
// it goes.
#include "platform/com/WinTypes.h"

#include <string>

namespace mixer {

class CInsertSlot;

class EffectEditor {
 public:
  /// Shows on the window's lamp whether the effect runs. [UI thread]
  virtual void SetLamp(bool on) = 0;
  /// Closes and destroys the window; it calls CInsertSlot::EditorClosed on the way. [UI thread]
  virtual void Close() = 0;

 protected:
  ~EffectEditor() = default;
};

/// Makes and shows the editor of `slot` with the window caption `caption`; null when the
/// window cannot be made. The window owns itself. [UI thread]
using EffectEditorFactory = EffectEditor* (*)(CInsertSlot& slot, const std::string& caption);

/// Installs the factory (null: no editor windows; the slot says it cannot make one). Returns
/// the one it replaces. [UI thread]
EffectEditorFactory SetEffectEditorFactory(EffectEditorFactory factory);

}  // namespace mixer
