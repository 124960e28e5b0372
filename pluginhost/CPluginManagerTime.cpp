// CPluginManager: IMPTimeConvert over the document's tempo and meter maps. The maps are read
// without the song lock: clients call from inside their own locked song access or from event
// queue processing, and the maps are published whole.
#include "pluginhost/CPluginManager.h"

#include "song/CVelmoDoc.h"

namespace pluginhost {

namespace {

// The same for every song; it is not read from the document.
constexpr DWORD kTicksPerQuarter = 960;

} // namespace

HRESULT CPluginManager::MPConvertTime(LONGLONG time, _MPTIME_FORMAT from, DWORD fromContext,
                                      LONGLONG* result, _MPTIME_FORMAT to, DWORD toContext) {
  if (!result) return E_INVALIDARG;
  // Equal format and context are answered before any other check, so even sample time converts to
  // itself, and no document is needed.
  if (from == to && fromContext == toContext) {
    *result = time;
    return S_OK;
  }
  // The order of the tests decides the code: context 2 is reported as an unsupported format,
  // context 1 by the next line as an unsupported context.
  if (fromContext > 1 || toContext > 1 || from == MPTIME_SAMPLES || to == MPTIME_SAMPLES)
    return MPE_UNSUPPORTED_FORMAT;
  if (fromContext == 1 || toContext == 1) return MPE_UNSUPPORTED_CONTEXT;
  if (!m_document) return E_FAIL;
  // Both contexts are 0 from here on. The document counts ticks in 32 bits, so music time must fit
  // that range.
  if (from == MPTIME_MUSIC) {
    *result = m_document->TickToRefTime(static_cast<std::int32_t>(time));
    return S_OK;
  }
  if (from == MPTIME_REFERENCE) {
    *result = m_document->RefTimeToTick(time);
    return S_OK;
  }
  // A source format that is none of the two would otherwise answer S_OK with nothing written.
  return MPE_UNSUPPORTED_FORMAT;
}

HRESULT CPluginManager::MPTimeToMeasure(LONGLONG time, _MPTIME_FORMAT format, DWORD context,
                                        DWORD* measure, DWORD* beat, DWORD* tick) {
  if (!measure || !beat || !tick) return E_INVALIDARG;
  // An unsuitable format gets the context error as well. No output is written on any failing path.
  if (context != 0 || (format != MPTIME_REFERENCE && format != MPTIME_MUSIC))
    return MPE_UNSUPPORTED_CONTEXT;
  if (!m_document) return E_FAIL;
  const std::int32_t songTick = format == MPTIME_REFERENCE ? m_document->RefTimeToTick(time)
                                                           : static_cast<std::int32_t>(time);
  const song::MusicalPosition position = m_document->TickToMeasure(songTick);
  *measure = static_cast<DWORD>(position.measure);
  *beat = static_cast<DWORD>(position.beat);
  *tick = static_cast<DWORD>(position.tick);
  return S_OK;
}

HRESULT CPluginManager::MPMeasureToTime(DWORD measure, DWORD beat, DWORD tick, LONGLONG* time,
                                        _MPTIME_FORMAT to, DWORD context) {
  if (!time) return E_INVALIDARG;
  if (context != 0) return MPE_UNSUPPORTED_CONTEXT;
  if (!m_document) return E_FAIL;
  song::MusicalPosition position;
  position.measure = static_cast<std::int32_t>(measure);
  // Beat and tick go to the document as given; only the measure is checked here.
  position.beat = static_cast<std::int32_t>(beat);
  position.tick = static_cast<std::int32_t>(tick);
  const std::int32_t first = m_document->GetFirstMeasure();
  // The measure is signed by now, so 0xFFFFFFFF counts as -1 and is clamped too.
  const bool clamped = position.measure < first;
  if (clamped) position.measure = first;
  // With a first measure of 1, a request for measure 0 writes the time of measure 1 with the given
  // beat and tick, yet returns E_INVALIDARG. A caller may therefore use the time despite the
  // error.
  const std::int32_t songTick = m_document->MeasureToTick(position);
  *time = to == MPTIME_REFERENCE ? m_document->TickToRefTime(songTick) : LONGLONG{songTick};
  return clamped ? E_INVALIDARG : S_OK;
}

HRESULT CPluginManager::MPGetResolution(_MPTIME_FORMAT format, DWORD* ticksPerQuarter) {
  // The format is judged before the pointer, so a null pointer with another format still gives
  // MPE_NOT_MUSIC_TIME.
  if (format != MPTIME_MUSIC) return MPE_NOT_MUSIC_TIME;
  if (!ticksPerQuarter) return E_POINTER;
  *ticksPerQuarter = kTicksPerQuarter;
  return S_OK;
}

} // namespace pluginhost
