/*
 * Holds the player between MPConnect and MPDisconnect and reads the song's tempo from it on
 * request, falling back to 120 when no usable value can be had. Pages get from a plain IUnknown to
 * this class through PluginOf, which asks for the private interface.
 */
#include "outside/mastertrack/CMasterTrackPlugin.h"

#include <algorithm>

namespace mastertrack {
namespace {

constexpr DWORD kDefaultTempo = 120;

// The tempo parameter's record: tick of the change, beats per minute, a reserved word.
struct TempoRecord {
  LONGLONG tick = 0;
  DWORD bpm = kDefaultTempo;
  DWORD reserved = 0;
};
static_assert(sizeof(TempoRecord) == 16);

} // namespace

HRESULT CMasterTrackPlugin::MPConnect(IUnknown* player, IMPAsyncOutput*, _MPINITIALISE_MODE, DWORD,
                                      DWORD*) {
  m_player = com::ComPtr<IUnknown>(player);
  return S_OK;
}

HRESULT CMasterTrackPlugin::MPDisconnect() {
  m_player = nullptr;
  return S_OK;
}

HRESULT CMasterTrackPlugin::GetPages(CAUUID* pages) { return ListOnePage(pages, kClsidTempoRowPage); }

DWORD CMasterTrackPlugin::TempoAt(LONG tick) const {
  com::ComPtr<IMPParameters> parameters;
  if (!m_player || FAILED(m_player.As(parameters)) || !parameters) return kDefaultTempo;
  TempoRecord record;
  LONGLONG changed = 0;
  if (FAILED(parameters->MPGetParameter(MPPARAM_TEMPO, tick, &changed, sizeof record, &record)) ||
      record.bpm == 0)
    return kDefaultTempo;
  return record.bpm;
}

void CMasterTrackPlugin::SetRowHeight(LONG height) {
  // A height of 5 becomes 12 and one of 100 becomes 60.
  m_rowHeight = std::clamp(height, kMinRowHeight, kMaxRowHeight);
}

CMasterTrackPlugin* PluginOf(IUnknown* object) {
  com::ComPtr<IMasterTrackState> state;
  if (!object || FAILED(object->QueryInterface(IMasterTrackState::kIid, state.PutVoid())) || !state)
    return nullptr;
  // The pointer is borrowed: `state` gives up its reference on return, so the caller must keep
  // `object` alive while using the result.
  return state->Self();
}

} // namespace mastertrack
