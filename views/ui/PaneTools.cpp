#include "views/ui/PaneTools.h"

namespace views {

void CTool::SelectByBand(bool deselectFirst, std::function<void()> then) {
  IToolPane& pane = m_pane;
  if (deselectFirst) pane.DeselectAll();
  pane.RunBand([&pane, then = std::move(then)](bool completed) {
    if (completed) pane.ApplyBand();
    pane.ClearBand();
    if (then) then();
  });
}

void CArrowTool::OnButtonDown(DWORD flags, int x, int y) {
  IToolPane& pane = Pane();
  pane.ClearBand();
  const std::optional<BlockHit> hit = pane.HitTest(flags, x, y);
  if (!hit || !(hit->zone & 0xFFFF)) {
    SelectByBand(false);
    return;
  }
  pane.WaitDragStart([&pane, hit = *hit, flags](bool moved) {
    if (moved && pane.DragBlocks(hit)) return;
    // The press itself selected an unselected block: the click has done its selection.
    if (!(hit.zone & kZoneJustSelected)) pane.SelectItem(hit, flags);
  });
}

void CPenTool::OnButtonDown(DWORD flags, int x, int y) {
  IToolPane& pane = Pane();
  pane.ClearBand();
  const std::optional<BlockHit> hit = pane.HitTest(flags, x, y);
  if (hit && (hit->zone & 0xFFFF)) {
    if (!pane.ItemAction(*hit) && !(hit->zone & kZoneJustSelected)) pane.SelectItem(*hit, flags);
    return;
  }
  pane.DeselectAll();
  pane.InsertAt(x, y);
}

void CEraserTool::OnButtonDown(DWORD flags, int x, int y) {
  IToolPane& pane = Pane();
  pane.ClearBand();
  // A block the press selected is the whole selection (or joined it with Ctrl); one that was
  // selected takes the whole selection with it.
  if (const std::optional<BlockHit> hit = pane.HitTest(flags, x, y); hit && (hit->zone & 0xFFFF)) {
    pane.DeleteSelection();
    return;
  }
  SelectByBand(true);
}

void CScissorsTool::OnButtonDown(DWORD flags, int x, int y) {
  IToolPane& pane = Pane();
  pane.ClearBand();
  if (const std::optional<BlockHit> hit = pane.HitTest(flags, x, y); hit && (hit->zone & 0xFFFF)) {
    pane.DivideAt(x);
    return;
  }
  SelectByBand(true);
}

void CGlueTool::OnButtonDown(DWORD flags, int x, int y) {
  IToolPane& pane = Pane();
  pane.ClearBand();
  // Each clicked block joins the selection, Ctrl or not.
  if (pane.HitTest(flags | kKeyCtrl, x, y)) {
    pane.ConnectSelected();
    return;
  }
  SelectByBand(true, [&pane] { pane.ConnectSelected(); });
}

} // namespace views
