/*
 * Draws a track parameter's cells and turns clicks, menus and in-place edits into calls on the
 * column's ColumnLogic. The open edit, its spin and the column that owns them live in one
 * SharedColumnEditor, which BeginEdit fills and EndEdit or CloseEditor empties. Losing the focus
 * does not commit by itself: the parent gets a ColumnEditEvent and has to call EndEdit on the
 * owning column.
 */
#include "views/ui/columns/CTrkColumn.h"

#include "shared/pictures/PictureText.h"
#include "views/ui/columns/ColumnMenuPopup.h"
#include "views/ui/columns/IColumnHostWindow.h"
#include "views/ui/columns/internal/SharedColumnEditor.h"
#include "widgets/Frame3d.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>

namespace views {
namespace {

const QColor kCurrentFill(45, 185, 160);

// What the click's window offers: the next free folder number when it is a pane of the
// parameter view.
ColumnClick ClickIn(QWidget* window) {
  ColumnClick click;
  // A null window or one that is no column host fails the cast, and the click keeps its default
  // folder number.
  if (const auto* host = dynamic_cast<const IColumnHostWindow*>(window))
    click.nextFreeFolder = host->NextFreeFolderNumber();
  return click;
}

} // namespace

QEvent::Type ColumnEditEvent::EventType() {
  // The static registers the type once, so every event of this class carries the same number.
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

CTrkColumn::CTrkColumn(std::unique_ptr<ColumnLogic> logic, int width) : m_logic(std::move(logic)), m_width(width) {}

CTrkColumn::~CTrkColumn() {
  SharedColumnEditor& editor = SharedColumnEditor::Get();
  // The spin's callback holds a pointer to this column, so an editor it owns must not outlive it.
  if (editor.owner == this) editor.Close();
}

std::string CTrkColumn::GetText(const song::SongTrackInfo& info) const { return m_logic->GetText(info); }

void CTrkColumn::DrawBottomLine(QPainter& painter, const QRect& cell) {
  painter.save();
  painter.setPen(widgets::kOtherTrackFrame.bottomRight);
  painter.drawLine(cell.left(), cell.bottom(), cell.right(), cell.bottom());
  painter.restore();
}

void CTrkColumn::DrawCellFrame(QPainter& painter, const QRect& cell, int mode) {
  // The frame leaves out the cell's last pixel row, which belongs to the bottom line.
  const QRect frame = cell.adjusted(0, 0, 0, -1);
  if (mode & kCellCurrent) {
    painter.fillRect(frame, kCurrentFill);
    widgets::Draw3dRect(painter, frame, widgets::kCurrentTrackFrame);
  } else {
    widgets::Draw3dRect(painter, frame, widgets::kOtherTrackFrame);
  }
}

void CTrkColumn::DrawFolderCell(QPainter& painter, int x, int y, int height,
                                const std::vector<song::SongTrackInfo>&, int mode) {
  if (!(mode & kCellFrame)) return;
  const QRect cell = CellRect(x, y, height);
  DrawBottomLine(painter, cell);
  // Masking out kCellCurrent keeps a folder row from being filled as the current track.
  DrawCellFrame(painter, cell, mode & ~kCellCurrent);
}

void CTrkColumn::DrawCell(QPainter& painter, int x, int y, int height, const song::SongTrackInfo& info, int mode) {
  const QRect cell = CellRect(x, y, height);
  const bool current = (mode & kCellFrame) && (mode & kCellCurrent);
  if (mode & kCellFrame) {
    DrawBottomLine(painter, cell);
    DrawCellFrame(painter, cell, mode);
  }
  if (current) painter.setPen(Qt::white);
  const QString text = pictures::TextFromLegacy(GetText(info).c_str());
  const QFontMetrics metrics(painter.font());
  // Text exactly as wide as the cell is shortened too: in a 50 pixel cell, a 50 pixel text is
  // elided to the 48 pixels left after the margin.
  if (metrics.horizontalAdvance(text) >= cell.width()) {
    const QRect room = cell.adjusted(2, 0, 0, 0);
    painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     metrics.elidedText(text, Qt::ElideRight, room.width()));
  } else {
    painter.drawText(cell, Qt::AlignCenter | Qt::TextSingleLine, text);
  }
  if (current) painter.setPen(Qt::black);
}

bool CTrkColumn::OnFolderClick(QWidget*, int, int, const std::vector<song::SongTrackInfo>& infos,
                               song::SongTrackInfo& result) {
  CloseEditor();
  return m_logic->FolderClick(infos, result);
}

bool CTrkColumn::OnClick(QWidget* window, int x, int y, song::SongTrackInfo& info) {
  CloseEditor();
  ColumnMenu menu;
  // Without a menu the click goes straight to the logic, as for a switch.
  if (!m_logic->BuildMenu(info, menu)) return m_logic->Click(info);
  const std::uint32_t id = ChooseFromColumnMenu(window, QPoint(x, y), menu);
  // Id 0 means that nothing was chosen, so a menu item needs a nonzero id to take effect.
  return id != 0 && m_logic->Choose(info, id, ClickIn(window));
}

bool CTrkColumn::BeginEdit(QWidget* parent, const QRect& rect, const song::SongTrackInfo& info, unsigned id,
                           const QFont* font) {
  CloseEditor();
  EditStart start;
  if (!parent || !m_logic->StartEdit(info, start)) return false;
  auto* edit = new ColumnEdit;
  // The edit gives up its right 16 pixels to the spin, which gets the full rectangle and places
  // itself there. For x 100 and width 60 the edit covers 100 to 143 and the spin starts at 144.
  const QRect editRect = start.spin ? rect.adjusted(0, 0, -CColumnSpin::kWidth, 0) : rect;
  if (!edit->Create(transport::ES_AUTOHSCROLL, editRect, parent, id, font)) {
    // The shared editor does not hold this edit yet, so it has to be deleted here.
    delete edit;
    return false;
  }
  edit->SetText(start.text);
  edit->SetSel(0, static_cast<UINT>(start.text.size()));
  edit->Refresh(TRUE);
  QWidget* target = parent;
  edit->SetNotify([edit, target, id](UINT, UINT code) {
    // Losing the focus counts only while the shared editor holds this very edit; otherwise the
    // parent would be told to end an edit that is not open.
    if (code != transport::kEditKillFocus || !SharedColumnEditor::Get().IsOpen(edit)) return;
    ColumnEditEvent event(id);
    // The event is handled before sendEvent returns, and the parent may close the edit meanwhile,
    // so nothing after this call may use it.
    QCoreApplication::sendEvent(target, &event);
  });
  SharedColumnEditor& editor = SharedColumnEditor::Get();
  editor.edit = edit;
  editor.owner = this;
  if (start.spin) {
    auto* spin = new CColumnSpin(parent, rect, id + 1);
    // The range goes first because SetPos clamps to it: under the initial range of 0 to 100, a
    // position of 120 would be cut to 100.
    spin->SetRange(start.spinMin, start.spinMax);
    spin->SetPos(start.spinPos);
    spin->SetDeltaPos([this](std::int32_t position, std::int32_t delta) { OnSpin(position, delta); });
    editor.spin = spin;
  }
  return true;
}

bool CTrkColumn::EndEdit(song::SongTrackInfo& info) {
  SharedColumnEditor& editor = SharedColumnEditor::Get();
  const bool open = editor.owner == this && editor.edit;
  // The text must be read before Close. Escape skips the commit, yet the result still says that
  // this column had an edit open.
  if (open && editor.edit->LastKey() != transport::VK_ESCAPE) m_logic->CommitEdit(info, editor.edit->Text());
  editor.Close();
  return open;
}

void CTrkColumn::OnSpin(std::int32_t position, std::int32_t delta) {
  SharedColumnEditor& editor = SharedColumnEditor::Get();
  if (editor.owner != this || !editor.edit) return;
  // The spin reports its position before moving, so position 5 with delta 1 shows the text for 6.
  const std::string text = m_logic->SpinText(position + delta);
  editor.edit->SetText(text);
  editor.edit->SetSel(0, static_cast<UINT>(text.size()));
}

void CTrkColumn::CopyValue(const song::SongTrackInfo& from, song::SongTrackInfo& to) {
  m_logic->CopyValue(from, to);
}

void CTrkColumn::CloseEditor() { SharedColumnEditor::Get().Close(); }

bool CTrkColumn::EditorText(std::string& text) {
  const SharedColumnEditor& editor = SharedColumnEditor::Get();
  if (!editor.edit) return false;
  text = editor.edit->Text();
  return true;
}

bool CTrkColumn::SpinPosition(std::int32_t& position) {
  const SharedColumnEditor& editor = SharedColumnEditor::Get();
  if (!editor.spin) return false;
  position = editor.spin->Pos();
  return true;
}

} // namespace views
