// The document's persistence through IPersistStream: the settings record, then the editor's
// state (accompaniment tracks, play switch, style blocks), so that an arrangement plays again
// after the song is reopened. Streams that end after the settings record still load.
#include "platform/archive/ArchiveGuard.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/MemoryBytes.h"
#include "platform/archive/StreamBytes.h"
#include "plugins/arranger/document/CAutoAccompDocument.h"
#include "plugins/arranger/module/BandkitIds.h"

#include <utility>

namespace arranger {

HRESULT CAutoAccompDocument::GetClassID(CLSID* clsid) {
  if (!clsid) return E_POINTER;
  // The stored settings name the class that the host creates the document from.
  *clsid = kClsidBandkitDocument;
  return S_OK;
}

void CAutoAccompDocument::StoreDocument(CArchive& ar) {
  m_settings.Serialize(ar);
  StoreEditorState(ar);
}

void CAutoAccompDocument::StoreEditorState(CArchive& ar) {
  if (!GetSongData()) return;
  for (DWORD channel = 0; channel < 16; ++channel) {
    const DWORD track = m_editor.GetChTrk(channel);
    ar << static_cast<std::uint32_t>(track ? m_editor.GetTrkNo(track) : 0);
  }
  ar << m_editor.GetPlaySwitch();
  // Blocks change only on this thread, and playback changes none of what is stored, so the
  // blocks are written without the playback lock.
  ar << static_cast<std::uint32_t>(m_styles.GetCountStyle());
  for (int i = 0; i < m_styles.Size(); ++i)
    if (CStyleBlk* block = m_styles.At(i); block->IsShown()) block->Serialize(ar);
}

void CAutoAccompDocument::LoadEditorState(CArchive& ar, EditorState* state) {
  for (DWORD& number : state->trackNumbers) ar >> number;
  ar >> state->playSwitch;
  std::uint32_t count = 0;
  ar >> count;
  DWORD ports[16] = {};
  for (DWORD channel = 0; channel < 16; ++channel) ports[channel] = m_editor.GetChPort(channel);
  // Each block reads its own bounded form: a count larger than the stream holds ends in the
  // archive's end-of-file error, after which nothing read here is used.
  for (std::uint32_t i = 0; i < count; ++i) {
    auto block = NewStyle();
    block->SetPorts(ports);
    block->Serialize(ar);
    state->blocks.push_back(std::move(block));
  }
}

void CAutoAccompDocument::ApplyEditorState(EditorState state) {
  for (DWORD channel = 0; channel < 16; ++channel) {
    const DWORD number = state.trackNumbers[channel];
    m_editor.SetChTrk(channel, number ? m_editor.FindTrkNo(number) : 0);
  }
  m_editor.SetPlaySwitch(state.playSwitch);
  m_styles.Replace(std::move(state.blocks));
  m_markers.RebuildMarkerMap();
  RefreshStyleSpans();
}

HRESULT CAutoAccompDocument::Save(IStream* stream, BOOL) {
  if (!stream) return E_POINTER;
  archive::StreamSink sink(stream);
  const auto result = archive::Guard([&] {
    CArchive ar(sink);
    StoreDocument(ar);
    ar.Close();
  });
  return result ? S_OK : E_FAIL;
}

HRESULT CAutoAccompDocument::Load(IStream* stream) {
  if (!stream) return E_POINTER;
  archive::StreamSource source(stream);
  CAaDocSettings read = m_settings;
  EditorState state;
  bool withEditor = false;
  const auto result = archive::Guard([&] {
    CArchive ar(source);
    read.Serialize(ar);
    withEditor = ar.BytesLeft() > 0;
    if (withEditor) LoadEditorState(ar, &state);
    ar.Close();
  });
  if (!result) return E_FAIL;
  {
    // Swapped, not copied: nothing is allocated while the playback may wait for the lock.
    std::lock_guard guard(m_styles.Lock());
    std::swap(m_settings, read);
  }
  if (withEditor) ApplyEditorState(std::move(state));
  if (IArrangerPanel* panel = GetPanel()) {
    panel->RefreshFromDocument();
    if (m_settings.arrangementPresent) panel->PostPanelMessage(kArrangementLoadedMessage);
  }
  return S_OK;
}

HRESULT CAutoAccompDocument::GetSizeMax(ULONGLONG* size) {
  if (!size) return E_POINTER;
  archive::MemorySink sink;
  const auto result = archive::Guard([&] {
    CArchive ar(sink);
    StoreDocument(ar);
    ar.Close();
  });
  if (!result) return E_FAIL;
  *size = sink.Bytes().size();
  return S_OK;
}

} // namespace arranger
