// The document's side of the style blocks: adding, removing and moving blocks together with
// their markers in the song; the catalogue of styles to lay them from.
#include "plugins/arranger/document/CAutoAccompDocument.h"

#include "plugins/arranger/catalogue/BandkitPaths.h"
#include "plugins/arranger/catalogue/StyleCatalogue.h"

namespace arranger {

BOOL CAutoAccompDocument::BuildStyleFileList() {
  DWORD resolution = 480;
  GetTicksPerQuarter(resolution);
  return arranger::BuildStyleFileList(StyleListPath(), StyleFolder(), resolution, &m_editor.GetStyleTables().Styles())
             ? TRUE
             : FALSE;
}

void CAutoAccompDocument::RefreshStyleSpans() {
  m_editor.GetStyleBlocks() = m_styles.Spans();
  m_songEnd = m_editor.GetSongEnd();
}

void CAutoAccompDocument::RemoveStyle() {
  m_styles.RemoveStyle();
  RefreshStyleSpans();
}

int CAutoAccompDocument::AddStyle(DWORD time, std::unique_ptr<CStyleBlk> block) {
  const int index = m_styles.AddStyle(time, std::move(block), true);
  if (index >= 0 && m_openEdits > 0) m_markers.InsertMarker(*m_styles.At(index));
  RefreshStyleSpans();
  return index;
}

BOOL CAutoAccompDocument::RemoveAtStyle(CStyleBlk* block) {
  if (m_styles.Find(block) < 0) return FALSE;
  m_markers.DeleteMarker(*block);
  // Hidden at once, so that the rest of the edit step sees it gone; undo shows it again.
  m_styles.SetShownById(block->GetBlockId(), false);
  RefreshStyleSpans();
  return TRUE;
}

CStyleBlk* CAutoAccompDocument::DivideStyle(CStyleBlk* block, DWORD time) {
  CStyleBlk* copy = m_styles.DivideStyle(block, time);
  if (!copy) return nullptr;
  m_markers.UpdateMarker(*block);
  if (m_openEdits > 0) m_markers.InsertMarker(*copy);
  RefreshStyleSpans();
  return copy;
}

BOOL CAutoAccompDocument::StyleMove(CStyleBlk* block, DWORD start, DWORD end) {
  if (!block || start >= end) return FALSE;
  m_styles.StyleMove(block, start, end);
  m_markers.UpdateMarker(*block);
  RefreshStyleSpans();
  return TRUE;
}

} // namespace arranger
