/*
 * Copies settings by value between a caller's record and the object that carries it, in both
 * directions. A null pointer gives E_POINTER and changes nothing; any other call replaces the
 * whole carried value, so a carrier never holds a pointer into the caller's memory.
 */
#include "song/CExtData.h"

#include <algorithm>

namespace song {

// GetData and SetData of the track carrier both go through this list, so an extension field left
// out here would be lost both ways.
void CopyTrackExtension(const SongTrackInfo& from, SongTrackInfo& to) {
  to.transposeEnabled = from.transposeEnabled;
  std::copy(std::begin(from.extWords), std::end(from.extWords), std::begin(to.extWords));
  to.secondName = from.secondName;
  to.extWord = from.extWord;
  std::copy(std::begin(from.extBytes), std::end(from.extBytes), std::begin(to.extBytes));
  to.paramViewMask = from.paramViewMask;
  to.extWord2 = from.extWord2;
  std::copy(std::begin(from.paramBytes), std::end(from.paramBytes), std::begin(to.paramBytes));
}

HRESULT CTrackExtData::GetData(SongTrackInfo* info) {
  if (!info) return E_POINTER;
  CopyTrackExtension(m_data, *info);
  return S_OK;
}

HRESULT CTrackExtData::SetData(const SongTrackInfo* info) {
  if (!info) return E_POINTER;
  CopyTrackExtension(*info, m_data);
  return S_OK;
}

HRESULT CTrackExtData::GetTransposeEnabled(BOOL* enabled) {
  if (!enabled) return E_POINTER;
  *enabled = m_data.transposeEnabled ? TRUE : FALSE;
  return S_OK;
}

HRESULT CTrackExtData::SetTransposeEnabled(BOOL enabled) {
  // Any nonzero value is stored as 1: passing 5 reads back as TRUE.
  m_data.transposeEnabled = enabled ? 1 : 0;
  return S_OK;
}

HRESULT CBlockExtData::GetData(std::uint32_t* colour) {
  if (!colour) return E_POINTER;
  *colour = m_colour;
  return S_OK;
}

HRESULT CBlockExtData::SetData(const std::uint32_t* colour) {
  if (!colour) return E_POINTER;
  m_colour = *colour;
  return S_OK;
}

HRESULT CEventExtData::GetData(SongEventExtension* ext) {
  if (!ext) return E_POINTER;
  *ext = m_ext;
  return S_OK;
}

HRESULT CEventExtData::SetData(const SongEventExtension* ext) {
  if (!ext) return E_POINTER;
  m_ext = *ext;
  return S_OK;
}

} // namespace song
