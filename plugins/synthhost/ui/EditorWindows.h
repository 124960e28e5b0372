#pragma once
// The soft-synth host's editor windows: a VST instrument's own editor, or the property pages
// of a player-contract or DirectX instrument. The module installs it as the list's factory.
// [UI thread]

#include "plugins/synthhost/EditorWindow.h"

namespace synthhost {

class EditorWindows final : public IEditorWindowFactory {
 public:
  /// Kind 2 gets a CVstiFrame, kinds 1 and 4 a CVrimiFrame; other kinds none.
  IEditorWindow* OpenEditor(CSynthTable& entry, IUnknown* pageSite, bool show) override;
};

} // namespace synthhost
