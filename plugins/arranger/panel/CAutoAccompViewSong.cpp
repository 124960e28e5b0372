// The panel following the song's changes: the selected melody blocks follow blocks the user
// deletes or moves, and once an edit step closes the melody range is read again.
#include "plugins/arranger/document/CAutoAccompDocument.h"
#include "plugins/arranger/panel/CAaComboBox.h"
#include "plugins/arranger/panel/CAutoAccompView.h"
#include "plugins/arranger/panel/StyleLaying.h"
#include "plugins/arranger/styles/CStyleBlk.h"

#include <algorithm>

namespace arranger {

namespace {

/// A block message flag that tells its events changed, beside MPFLAG_EVENTS_CHANGED.
constexpr DWORD kBlockEventsChanged = 0x20;

} // namespace

void CAutoAccompView::OnSongChanged(const tagMPMSG& message) {
  if (!m_document || !m_engine) return;
  if (message.guidType == MPMSG_UNDO_CHANGED) {
    if (m_selectionChanged) RecomputeMelodyRange();
    UpdateStyleSelection();
    return;
  }
  if (message.guidType != MPMSG_DATA_CHANGED || message.eType != MPDATA_BLOCK) return;
  CEditor& editor = m_document->GetEditor();
  std::vector<_SEL_BLOCK_INFO>& blocks = editor.GetSelBlockList();
  const DWORD track = message.SrcId.dwTrackID;
  const auto selected = [&](const _SEL_BLOCK_INFO& b) { return b.trackId == track && b.blockId == message.SrcId.dwBlockID; };
  auto entry = std::find_if(blocks.begin(), blocks.end(), selected);
  if (message.dwFlags & (MPFLAG_DELETED | MPFLAG_MOVED)) {
    // The host names a block that left its track by a handle of its own: the selected block
    // it was is the one of that track that the song no longer knows.
    if (entry == blocks.end()) {
      SharedSongLock lock(editor.GetSongData());
      entry = std::find_if(blocks.begin(), blocks.end(), [&](const _SEL_BLOCK_INFO& b) {
        _MPBLOCKINFO info{};
        return b.trackId == track && !editor.GetBlk(b.trackId, b.blockId, &info);
      });
    }
    if (entry == blocks.end()) return;
    if (message.dwFlags & MPFLAG_DELETED) {
      blocks.erase(entry);
    } else {
      entry->trackId = message.DstId.dwTrackID;
      entry->blockId = message.DstId.dwBlockID;
    }
  } else if (entry == blocks.end() || !(message.dwFlags & (MPFLAG_EVENTS_CHANGED | kBlockEventsChanged))) {
    return;
  }
  m_selectionChanged = true;
  m_melodyEdited = true;
}

void CAutoAccompView::RecomputeMelodyRange() {
  if (m_running || !m_document) return;
  m_rangeStart = m_rangeEnd = 0;
  CEditor& editor = m_document->GetEditor();
  std::int64_t start = 0, end = 0;
  if (editor.GetSelectedSpan(&start, &end)) {
    _EDT_MEAS at{};
    editor.TimeToMeas(start, &at);
    m_rangeStart = static_cast<std::uint32_t>(at.measure);
    editor.TimeToMeas(end, &at);
    m_rangeEnd = static_cast<std::uint32_t>(at.measure);
  }
  m_options.values[AA_INFO::kMelodyUnchanged] = 0;
  // The scenes of the last run were found on another melody: the next Create analyses again,
  // and a run that failed may be tried again.
  if (m_melodyEdited) {
    m_laidCount = 0;
    m_report.result = 0;
  }
  m_melodyEdited = false;
  CheckMelody();
}

void CAutoAccompView::UpdateStyleSelection() {
  if (m_document->GetSettings().sceneSource == 0) {
    m_styleList->setEnabled(true);
    return;
  }
  // Scenes from the song's blocks: the Style list shows the style of the first block over the
  // melody (or of the first block at all) and is locked while there is one.
  StyleLaying laying(*m_document, &m_chordLookup);
  const std::int64_t from = laying.MeasureTime(static_cast<std::int32_t>(m_rangeStart));
  const std::int64_t to = laying.MeasureTime(static_cast<std::int32_t>(m_rangeEnd));
  std::string overlapping, first;
  m_document->GetStyles().ForEachShown([&](const CStyleBlk& block) {
    if (first.empty()) first = block.GetFileName();
    const auto start = static_cast<std::int64_t>(block.GetTimeTop()), end = static_cast<std::int64_t>(block.GetTimeEnd());
    if (overlapping.empty() && start < to && end > from) overlapping = block.GetFileName();
  });
  const std::string& file = overlapping.empty() ? first : overlapping;
  m_styleList->setEnabled(file.empty());
  if (file.empty() || m_genreList->currentIndex() < 0) return;
  const std::string genre = m_genreList->currentData().toByteArray().toStdString();
  const StyleTables& tables = m_document->GetEditor().GetStyleTables();
  for (int i = 0; i < m_styleList->count(); ++i) {
    const StyleListEntry* entry = tables.FindByName(m_styleList->itemData(i).toByteArray().toStdString(), genre);
    if (entry && file.ends_with("/" + entry->fileName)) {
      m_styleList->setCurrentIndex(i);
      return;
    }
  }
}

} // namespace arranger
