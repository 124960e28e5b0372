/*
 * Answers the document's song, parameter, time and port calls from values the test sets
 * beforehand. The calls on song items all go through one helper, which records the request and
 * then fills in the result. A failure code in `answer` makes every method here fail before it
 * writes to its output arguments. Transport and position are real state: what is set can be read
 * back, and the tests may also look at it directly. Measures and times are converted by the shared
 * 4/4 helpers.
 */
#include "pluginsdk/tests/FakePlayer.h"

#include "platform/com/TaskMemory.h"

#include <cstring>

namespace pluginsdktest {

namespace {

// The number of bytes Step fills, so a caller's buffer must be at least this large for its type.
// Every type other than track and block counts as an event.
std::size_t RecordSize(_MPDATA_TYPE type) {
  switch (type) {
    case MPDATA_TRACK: return sizeof(_MPTRACKINFO);
    case MPDATA_BLOCK: return sizeof(_MPBLOCKINFO);
    default: return sizeof(tagMPEVENT);
  }
}

// Returns a reference into the caller's identifier, so that Step can overwrite just the one word
// that matches the type.
DWORD& WordOf(tagMPID& id, _MPDATA_TYPE type) {
  return type == MPDATA_TRACK ? id.dwTrackID : type == MPDATA_BLOCK ? id.dwBlockID : id.dwEventID;
}

} // namespace

HRESULT FakePlayer::Step(const char* method, tagMPID* id, _MPDATA_TYPE type, void* info,
                         DWORD word) {
  // Recorded before the answer is looked at and before the identifier changes, so failed calls
  // appear too and the record shows what was passed in. A track call with dwTrackID 5 is stored
  // with 5, while the caller gets 77 back by default.
  calls.push_back({method, type, *id, word});
  if (FAILED(answer)) return answer;
  // Set, insert and delete pass no record and skip this step. A success code other than S_OK still
  // fills the record and is returned as it is.
  if (info) std::memset(info, recordFill, RecordSize(type));
  WordOf(*id, type) = resultWord;
  return answer;
}

HRESULT FakePlayer::MPGetFirst(tagMPID* id, _MPDATA_TYPE type, void* info, DWORD*, DWORD filter) {
  return Step("first", id, type, info, filter);
}

HRESULT FakePlayer::MPGetNext(tagMPID* id, _MPDATA_TYPE type, void* info, DWORD*, DWORD filter) {
  return Step("next", id, type, info, filter);
}

HRESULT FakePlayer::MPGetPrev(tagMPID* id, _MPDATA_TYPE type, void* info, DWORD*, DWORD filter) {
  return Step("prev", id, type, info, filter);
}

HRESULT FakePlayer::MPGet(tagMPID* id, _MPDATA_TYPE type, void* info, DWORD flags) {
  return Step("get", id, type, info, flags);
}

HRESULT FakePlayer::MPSet(tagMPID* id, _MPDATA_TYPE type, const void*, DWORD mask) {
  return Step("set", id, type, nullptr, mask);
}

HRESULT FakePlayer::MPInsert(tagMPID* id, _MPDATA_TYPE type, const void*) {
  return Step("insert", id, type, nullptr, 0);
}

HRESULT FakePlayer::MPDelete(_MPDATA_TYPE type, tagMPID* id) {
  return Step("delete", id, type, nullptr, 0);
}

HRESULT FakePlayer::MPLock(DWORD mode, LPCOLESTR undoName) {
  // A null pointer cannot be made into a std::wstring, so it is stored as a marker text. The name
  // is kept even when the lock is answered with a failure.
  lockNames.push_back(undoName ? undoName : L"<null>");
  return answer;
}

HRESULT FakePlayer::MPGetSongName(LPOLESTR* title, LPOLESTR* path) {
  if (FAILED(answer)) return answer;
  // Copies into task memory because the caller frees the names with CoTaskMemFree. The size
  // includes the terminator: "Song" takes five characters.
  auto copy = [](const wchar_t* text) {
    const std::size_t bytes = (std::wcslen(text) + 1) * sizeof(wchar_t);
    auto* out = static_cast<OLECHAR*>(CoTaskMemAlloc(bytes));
    std::memcpy(out, text, bytes);
    return out;
  };
  if (title) *title = copy(L"Song");
  if (path) *path = copy(L"/songs/song.zws");
  return S_OK;
}

HRESULT FakePlayer::MPGetParameter(REFGUID param, LONGLONG, LONGLONG*, DWORD size, void* value) {
  if (FAILED(answer)) return answer;
  if (param == MPPARAM_TRANSPORT && size == 4) {
    std::memcpy(value, &transport, 4);
    return S_OK;
  }
  if (param == MPPARAM_POSITION && size == 16) {
    DWORD format = 0;
    // The caller names the wanted format in bytes 8 to 11 of its record. Only the time in bytes 0
    // to 7 is written back.
    std::memcpy(&format, static_cast<BYTE*>(value) + 8, 4);
    // Reference time is answered as ten times the stored number, so a test can tell which format
    // was asked for: a stored 50 reads as 500 in reference time and as 50 in any other.
    const LONGLONG time = format == MPTIME_REFERENCE ? positionTime * 10 : positionTime;
    std::memcpy(value, &time, 8);
    return S_OK;
  }
  return E_INVALIDARG;
}

HRESULT FakePlayer::MPSetParameter(REFGUID param, LONGLONG, DWORD size, const void* value) {
  if (FAILED(answer)) return answer;
  if (param == MPPARAM_TRANSPORT && size == 4) {
    std::memcpy(&transport, value, 4);
    // `transport` holds just the latest word; the list keeps each write in order, repeated values
    // included.
    transportWrites.push_back(transport);
    return S_OK;
  }
  if (param == MPPARAM_POSITION && size == 16) {
    std::memcpy(&positionTime, value, 8);
    std::memcpy(&positionFormat, static_cast<const BYTE*>(value) + 8, 4);
    return S_OK;
  }
  return E_INVALIDARG;
}

HRESULT FakePlayer::MPConvertTime(LONGLONG time, _MPTIME_FORMAT from, DWORD, LONGLONG* result,
                                  _MPTIME_FORMAT to, DWORD) {
  if (FAILED(answer)) return answer;
  *result = convertedTime;
  // Fits the request into a song call record: the two formats take the track and block words, and
  // the time keeps its low 32 bits, so -1 is recorded as 0xFFFFFFFF. Failed conversions are not
  // recorded.
  calls.push_back({"convert", MPDATA_TRACK, tagMPID{static_cast<DWORD>(from),
                   static_cast<DWORD>(to), 0}, static_cast<DWORD>(time)});
  return S_OK;
}

HRESULT FakePlayer::MPTimeToMeasure(LONGLONG time, _MPTIME_FORMAT, DWORD, DWORD* measure,
                                    DWORD* beat, DWORD* tick) {
  if (FAILED(answer)) return answer;
  if (!measure || !beat || !tick) return E_INVALIDARG;
  player::testing::FourFourMeasure(time, measure, beat, tick);
  return S_OK;
}

HRESULT FakePlayer::MPMeasureToTime(DWORD measure, DWORD beat, DWORD tick, LONGLONG* time,
                                    _MPTIME_FORMAT, DWORD) {
  if (FAILED(answer)) return answer;
  if (!time) return E_INVALIDARG;
  *time = player::testing::FourFourTime(measure, beat, tick);
  return S_OK;
}

HRESULT FakePlayer::MPGetResolution(_MPTIME_FORMAT, DWORD* ticksPerQuarter) {
  if (FAILED(answer)) return answer;
  if (!ticksPerQuarter) return E_POINTER;
  *ticksPerQuarter = player::testing::kTicksPerQuarter;
  return S_OK;
}

HRESULT FakePlayer::MPGetPorts(BOOL song, MPPORTLIST* list) {
  if (FAILED(answer)) return answer;
  list->cPorts = song ? 2 : 5;
  // Only the counts differ between the two kinds of list. There is no array behind them, so a
  // caller must not read entries through this pointer.
  list->pPorts = nullptr;
  return S_OK;
}

} // namespace pluginsdktest
