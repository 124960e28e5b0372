#pragma once
// An instrument's editor window as the host's list sees it, and the factory that makes one.
// The windows belong to the host's user-interface part, which installs its factory when the
// module starts; without a factory no editor opens. A window that goes (closed by the user or
// destroyed) tells its entry (CSynthTable::EditorClosed). [UI thread]

#include "platform/com/Unknown.h"
#include "plugins/synthhost/SynthInfo.h"

namespace synthhost {

class CSynthTable;

class IEditorWindow {
 public:
  virtual ~IEditorWindow() = default;
  /// Brings the window to the front.
  virtual void Activate() = 0;
  /// Shows (1 normal, 5 show) or hides (0) the window.
  virtual void Show(UINT command) = 0;
  /// The window's placement record.
  virtual EditorPlacement Placement() = 0;
  /// Moves the window to a stored placement (an all-zero record changes nothing).
  virtual void SetPlacement(const EditorPlacement& placement) = 0;
  /// Destroys the window.
  virtual void Destroy() = 0;
};

class IEditorWindowFactory {
 public:
  virtual ~IEditorWindowFactory() = default;
  /// Opens `entry`'s editor with `pageSite` receiving its keys; visible only with `show`.
  /// Null when the instrument has no editor or it cannot be made.
  virtual IEditorWindow* OpenEditor(CSynthTable& entry, IUnknown* pageSite, bool show) = 0;
};

/// Installs `factory` (null: none) and returns the previous one.
IEditorWindowFactory* SetEditorWindowFactory(IEditorWindowFactory* factory);
IEditorWindowFactory* GetEditorWindowFactory();

} // namespace synthhost
