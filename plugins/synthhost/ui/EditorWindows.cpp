#include "plugins/synthhost/ui/EditorWindows.h"

#include "plugins/synthhost/CSynthTable.h"
#include "plugins/synthhost/ui/CVrimiFrame.h"
#include "plugins/synthhost/ui/CVstiFrame.h"

namespace synthhost {

IEditorWindow* EditorWindows::OpenEditor(CSynthTable& entry, IUnknown* pageSite, bool show) {
  EditorFrame* frame = nullptr;
  switch (entry.Info().kind) {
    case SYNTH_VSTI: frame = CVstiFrame::Open(entry, pageSite); break;
    case SYNTH_VRIMI:
    case SYNTH_DXI: frame = CVrimiFrame::Open(entry); break;
    default: return nullptr;
  }
  if (frame && show) frame->show();
  return frame;
}

} // namespace synthhost
