/*
 * Paints the current track's cells and turns clicks and in-place edits into changes of its record.
 * Each action looks up the current track, picks the layout by the record's kind, lets the layout
 * alter a local copy and writes that copy back under the exclusive song lock. An edit spans two
 * events: the double click remembers the column, and the edit's closing message makes that column
 * finish. Track changes arrive as posted events and repaint no more than they affect.
 */
#include "views/ui/panel/CTrackPanel.h"

#include "song/CVelmoDoc.h"
#include "views/model/CTrkObj.h"
#include "views/ui/columns/CTrkColumn.h"
#include "views/ui/columns/CVoiceColumn.h"
#include "views/ui/grid/CTrkParamGrid.h"
#include "views/ui/panel/PanelColumns.h"
#include "views/ui/panel/PanelPictures.h"
#include "views/ui/panel/PanelRect.h"
#include "widgets/CreateUiFont.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <new>
#include <utility>

namespace views {
namespace {

const QColor kPictureGround(220, 230, 240);
const QColor kInnerRightLine(229, 229, 240);
/// What a current folder row shows of a track change: the cell of the type.
const QRect kFolderRepaint(20, 51, 107 - 20, 66 - 51);
constexpr int kTrackPanelFontPoints = 9;
constexpr int kTrackPanelSemibold = 600;

} // namespace

CTrackPanel::CTrackPanel(song::CVelmoDoc& doc, const CTrkParamGrid* grid) : m_doc(doc), m_grid(grid) {
  // Qt then leaves the background alone, so each path through paintEvent has to fill the whole
  // clip.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

CTrackPanel::~CTrackPanel() {
  // Closing an open edit below tells the panel, which then has nothing left to end.
  m_editedColumn = nullptr;
}

bool CTrackPanel::Create(QWidget* parent, const QRect& geometry) {
  widgets::CreateUiFont(m_font, kTrackPanelFontPoints, parent, kTrackPanelSemibold, widgets::kJapaneseUiFace, widgets::kOtherUiFace);
  // Either both layouts exist or neither does. On failure the panel has not been given its parent
  // or shown yet.
  try {
    m_audio = std::make_unique<CTrackPanelLayout>(AudioPanelCells(), m_doc);
    m_midi = std::make_unique<CTrackPanelLayout>(MidiPanelCells(), m_doc);
  } catch (const std::bad_alloc&) {
    m_audio.reset();
    m_midi.reset();
    return false;
  }
  setParent(parent);
  setGeometry(geometry);
  // setParent hides a widget, so it has to be shown afterwards.
  show();
  return true;
}

CTrackPanelLayout* CTrackPanel::LayoutOf(std::int32_t kind) const {
  if (kind == song::kTrackKindMidi) return m_midi.get();
  if (kind == song::kTrackKindAudio) return m_audio.get();
  return nullptr;
}

std::int32_t CTrackPanel::NextFreeFolderNumber() const { return m_grid ? m_grid->NextFreeFolderNumber() : 0; }

bool CTrackPanel::FolderRowCurrent() const {
  const CTrkObj* entry = m_grid ? m_grid->CurrentEntry() : nullptr;
  return entry && entry->IsFolder();
}

bool CTrackPanel::ReadCurrent(song::Position& track, song::SongTrackInfo& info) {
  // One hold covers both reads, so the position and the record belong together. It ends on return,
  // and the caller works on a copy.
  song::SongLockHold hold(m_doc.Lock(), song::CSongLock::Shared);
  track = m_doc.CurrentTrack();
  return track && m_doc.GetTrackInfo(track, info);
}

void CTrackPanel::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QRect clip = event->rect();
  song::SongLockHold hold(m_doc.Lock(), song::CSongLock::Shared);
  song::SongTrackInfo info;
  const song::Position current = m_doc.CurrentTrack();
  if (!current && !FolderRowCurrent()) {
    painter.fillRect(clip, kPlainGround);
    return;
  }
  // A folder row shows no track: its kind 0 has no layout.
  if (!current || !m_doc.GetTrackInfo(current, info)) info.kind = 0;
  painter.fillRect(clip, kPictureGround);
  CTrackPanelLayout* layout = LayoutOf(info.kind);
  if (!layout) {
    painter.fillRect(clip, kPlainGround);
    return;
  }
  const QImage& picture = PanelPicture(info.kind == song::kTrackKindMidi ? kMidiPanelPicture : kAudioPanelPicture);
  // The picture lies at the panel's origin, so the clip serves as source rectangle too. A clip
  // wholly below it draws nothing.
  if (clip.top() < picture.height()) painter.drawImage(clip.topLeft(), picture, clip);
  painter.fillRect(QRect(0, 0, 1, height()), Qt::black);
  if (width() == picture.width()) painter.fillRect(QRect(width() - 2, 0, 1, height()), kInnerRightLine);
  if (height() > picture.height())
    painter.fillRect(QRect(0, picture.height(), width(), height() - picture.height()), kPlainGround);
  painter.setFont(m_font);
  painter.setPen(kTextColour);
  layout->Draw(painter, clip, info);
  // Drawn last so that it covers the cell beneath.
  if (!m_pressedArrow.isEmpty())
    painter.drawImage(m_pressedArrow.topLeft(), PanelPicture(kPressedArrowPicture));
}

void CTrackPanel::ShowPressedArrow(const QRect& rect) {
  m_pressedArrow = rect;
  repaint(rect);
}

// The rectangle is emptied before the repaint is asked for, and its old value says where. With no
// arrow shown the area is empty and Qt ignores the update.
void CTrackPanel::ClearPressedArrow() { update(std::exchange(m_pressedArrow, QRect())); }

void CTrackPanel::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  song::Position track;
  song::SongTrackInfo info;
  if (!ReadCurrent(track, info)) return;
  CTrackPanelLayout* layout = LayoutOf(info.kind);
  const QPoint at = event->position().toPoint();
  // Click edits info in place; false means there is nothing to write. No song lock is held while
  // it runs.
  if (!layout || !layout->Click(*this, at.x(), at.y(), info)) return;
  song::SongLockHold hold(m_doc.Lock(), song::CSongLock::Exclusive);
  m_doc.SetTrackInfo(track, info, true);
}

// Qt delivers the first press of a double click to mousePressEvent. This override does not call
// the base class, which would pass the second one there as well.
void CTrackPanel::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  song::Position track;
  song::SongTrackInfo info;
  if (!ReadCurrent(track, info)) return;
  CTrackPanelLayout* layout = LayoutOf(info.kind);
  if (!layout) return;
  const QPoint at = event->position().toPoint();
  m_editedColumn = layout->DoubleClick(*this, at.x(), at.y(), info, &m_font);
}

bool CTrackPanel::event(QEvent* event) {
  // The id is compared too, so messages from other edits go on to QWidget.
  if (event->type() == ColumnEditEvent::EventType() &&
      static_cast<ColumnEditEvent*>(event)->EditId() == kEditId) {
    OnEditKillFocus();
    return true;
  }
  if (event->type() == TrackChangeEvent::EventType()) {
    const auto* change = static_cast<TrackChangeEvent*>(event);
    TrackChanged(change->oldTrack, change->newTrack);
    return true;
  }
  return QWidget::event(event);
}

void CTrackPanel::OnEditKillFocus() {
  // Cleared first: if closing the edit reports the lost focus again, that call finds null and
  // returns.
  CTrkColumn* column = std::exchange(m_editedColumn, nullptr);
  if (!column) return;
  song::SongLockHold hold(m_doc.Lock(), song::CSongLock::Exclusive);
  const song::Position track = m_doc.CurrentTrack();
  // The record is read afresh, so changes made to other fields while the edit was open survive.
  // The text goes to the track that is current now.
  song::SongTrackInfo info;
  if (!track || !m_doc.GetTrackInfo(track, info)) {
    CTrkColumn::CloseEditor();
    return;
  }
  if (column->EndEdit(info)) m_doc.SetTrackInfo(track, info, true);
}

void CTrackPanel::PostTrackChange(song::Position oldTrack, song::Position newTrack) {
  // Qt takes ownership of the event and delivers it later from the panel's event loop, after this
  // call has returned.
  QApplication::postEvent(this, new TrackChangeEvent(oldTrack, newTrack));
}

void CTrackPanel::TrackChanged(song::Position oldTrack, song::Position newTrack) {
  if (!oldTrack) {
    if (m_midi) update(m_midi->ValueRectOf(PanelColumn::ToneMap));
    return;
  }
  // Done before asking which track is shown, because the kept name must follow its track even when
  // the panel shows another.
  if (newTrack && m_midi && m_midi->VoiceColumn()) m_midi->VoiceColumn()->MoveCacheEntry(oldTrack, newTrack);
  const song::Position affected = newTrack ? newTrack : oldTrack;
  const song::Position current = m_doc.CurrentTrack();
  if (current) {
    // A change to a track other than the current one repaints nothing.
    if (current == affected) update();
    return;
  }
  // With no current track, a folder row holding the changed track repaints just its type cell; in
  // other cases the whole panel is repainted.
  CTrkObj* entry = m_grid ? m_grid->CurrentEntry() : nullptr;
  if (entry && entry->IsFolder() && entry->Find(affected)) update(kFolderRepaint);
  else update();
}

} // namespace views
