#pragma once
// The block pane's editing tools: what a left-button press means for the arrow, pencil,
// eraser, scissors and glue. A tool decides the gesture; the pane (IToolPane) makes every
// change. Gestures that follow the mouse (the wait for a drag, the rubber band) run as gestures
// of the pane with a completion, so a press returns at once and its end runs the tool's next
// step. [UI thread]

#include "platform/com/GdiTypes.h"
#include "views/model/BlockEdits.h"

#include <functional>
#include <memory>
#include <optional>

namespace views {

/// Key flags of the mouse messages.
inline constexpr DWORD kKeyShift = 4, kKeyCtrl = 8, kKeyAlt = 0x20;
/// The pane's cursor pictures: pencil, eraser, scissors, glue, audition.
inline constexpr int kPencilCursor = 151, kEraserCursor = 152, kScissorsCursor = 153,
                     kGlueCursor = 154, kAuditionCursor = 155, kAuditionBlinkCursor = 156;

/// The pane as its tools see it (client coordinates).
class IToolPane {
 public:
  virtual ~IToolPane() = default;
  /// The block under the point; an unselected one hit becomes the selection (joins it with
  /// Ctrl).
  virtual std::optional<BlockHit> HitTest(DWORD flags, int x, int y) = 0;
  /// With Ctrl the block leaves the selection, else it alone is selected.
  virtual void SelectItem(const BlockHit& hit, DWORD flags) = 0;
  virtual void DeselectAll() = 0;
  /// Forgets the rubber band and erases it.
  virtual void ClearBand() = 0;
  /// Runs a rubber band from the press point; `done` learns whether it was completed.
  virtual void RunBand(std::function<void(bool completed)> done) = 0;
  /// Makes the blocks under the rubber band the selection.
  virtual void ApplyBand() = 0;
  virtual void InsertAt(int x, int y) = 0;
  /// The pencil on a block: edges resize, the body draws a curve; whether it handled the hit.
  virtual bool ItemAction(const BlockHit& hit) = 0;
  virtual bool DeleteSelection() = 0;
  virtual bool DivideAt(int x) = 0;
  virtual bool ConnectSelected() = 0;
  /// Waits for the mouse to move twice with the button held; `done` learns whether it did
  /// (false on release, the right button or Esc).
  virtual void WaitDragStart(std::function<void(bool moved)> done) = 0;
  /// Drags the selection with the hit block under the mouse; the effect of the drop, 0 when
  /// there was nothing to drag or the drop was refused.
  virtual DWORD DragBlocks(const BlockHit& hit) = 0;
  /// The song tick at client x.
  virtual std::int32_t TickAtX(int x) const = 0;
  /// Runs until a left click (`done` gets true) or the mouse is lost (false), the cursor
  /// blinking; a right click meanwhile calls `relocate`.
  virtual void RunPickLoop(std::function<void()> relocate, std::function<void(bool leftClick)> done) = 0;
};

class CTool {
 public:
  /// A tool with one of the pane's cursor pictures, 0 for the arrow.
  CTool(IToolPane& pane, int cursor) : m_pane(pane), m_cursor(cursor) {}
  virtual ~CTool() = default;
  int Cursor() const { return m_cursor; }
  virtual void OnButtonDown(DWORD flags, int x, int y) = 0;

 protected:
  IToolPane& Pane() const { return m_pane; }
  /// The band of the tools that select with it: deselect all, band, apply when completed.
  void SelectByBand(bool deselectFirst, std::function<void()> then = {});

 private:
  IToolPane& m_pane;
  int m_cursor;
};

class CArrowTool final : public CTool {
 public:
  explicit CArrowTool(IToolPane& pane) : CTool(pane, 0) {}
  void OnButtonDown(DWORD flags, int x, int y) override;
};

class CPenTool final : public CTool {
 public:
  explicit CPenTool(IToolPane& pane) : CTool(pane, kPencilCursor) {}
  void OnButtonDown(DWORD flags, int x, int y) override;
};

class CEraserTool final : public CTool {
 public:
  explicit CEraserTool(IToolPane& pane) : CTool(pane, kEraserCursor) {}
  void OnButtonDown(DWORD flags, int x, int y) override;
};

class CScissorsTool final : public CTool {
 public:
  explicit CScissorsTool(IToolPane& pane) : CTool(pane, kScissorsCursor) {}
  void OnButtonDown(DWORD flags, int x, int y) override;
};

class CGlueTool final : public CTool {
 public:
  explicit CGlueTool(IToolPane& pane) : CTool(pane, kGlueCursor) {}
  void OnButtonDown(DWORD flags, int x, int y) override;
};

} // namespace views
