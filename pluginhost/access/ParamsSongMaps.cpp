// Parameters read from the song's maps and file: tempo, meter and key at a time, the song
// end and the file type.
#include "pluginhost/access/ParameterTable.h"
#include "pluginhost/access/ParameterValue.h"
#include "song/CVelmoDoc.h"

namespace pluginhost::access {

namespace {

// Keeps the low 32 bits of the 64-bit time without a range check: 0x100000010 becomes tick 16.
std::int32_t CallTick(const ParameterCall& call) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(call.time));
}

// The change time is optional; a caller that passes no pointer simply does not get it.
void SetChangeTime(ParameterCall& call, LONGLONG tick) {
  if (call.changeTime) *call.changeTime = tick;
}

} // namespace

// The defaults are written first, so every early S_OK below leaves a complete answer: 120 beats
// per minute from tick 0.
HRESULT GetTempo(ParameterCall& call) {
  WriteField<LONGLONG>(call.value, 0, 0);
  WriteField<DWORD>(call.value, 8, 120);
  WriteField<DWORD>(call.value, 12, 0);
  SetChangeTime(call, 0);
  if (!call.doc) return S_OK;
  const song::MapPublisher::Reader maps = call.doc->ReadMaps();
  const std::int32_t tick = CallTick(call);
  song::CTempo entry;
  // An entry that starts after the asked tick does not apply yet, and a zero tempo would divide by
  // zero below; both keep the defaults.
  if (!maps->tempo.GetEntry(maps->tempo.FindIndex(tick), entry) || entry.tick > tick ||
      entry.tempo == 0)
    return S_OK;
  WriteField<LONGLONG>(call.value, 0, entry.tick);
  // Microseconds per beat become whole beats per minute, with the fraction dropped: 500000 gives
  // 120, 700000 gives 85.
  WriteField<DWORD>(call.value, 8, 60000000u / entry.tempo);
  SetChangeTime(call, entry.tick);
  return S_OK;
}

HRESULT GetMeter(ParameterCall& call) {
  // The default is measure 1 in 4/4; the last word is a power of two, so 2 stands for a
  // denominator of 4.
  WriteField<DWORD>(call.value, 0, 1);
  WriteField<DWORD>(call.value, 4, 4);
  WriteField<DWORD>(call.value, 8, 2);
  SetChangeTime(call, 0);
  if (!call.doc) return S_OK;
  const song::MapPublisher::Reader maps = call.doc->ReadMaps();
  const std::int32_t tick = CallTick(call);
  song::CMeter entry;
  if (!maps->meter.GetEntry(maps->meter.FindIndex(tick), entry) || entry.tick > tick)
    return S_OK;
  WriteField<DWORD>(call.value, 0, static_cast<DWORD>(entry.measure));
  WriteField<DWORD>(call.value, 4, entry.numerator);
  WriteField<DWORD>(call.value, 8, entry.denominatorPower);
  SetChangeTime(call, entry.tick);
  return S_OK;
}

HRESULT GetKey(ParameterCall& call) {
  WriteField<DWORD>(call.value, 0, 1);
  WriteField<DWORD>(call.value, 4, 0);
  WriteField<DWORD>(call.value, 8, 1);
  SetChangeTime(call, 0);
  if (!call.doc) return S_OK;
  std::int32_t entryTick = 0;
  std::int32_t key = 0;
  {
    // The inner block releases the map reader before TickToMeasure is called on the document; only
    // the copied tick and key leave it.
    const song::MapPublisher::Reader maps = call.doc->ReadMaps();
    const std::int32_t tick = CallTick(call);
    if (!maps->key.GetEntry(maps->key.FindIndex(tick), entryTick, key) || entryTick > tick)
      return S_OK;
  }
  WriteField<DWORD>(call.value, 0, static_cast<DWORD>(call.doc->TickToMeasure(entryTick).measure));
  // The key is packed in two bytes: 0x0300 answers 3 here and 1 in the last word, while 0x0301
  // answers 3 and 0.
  WriteField<DWORD>(call.value, 4, static_cast<DWORD>((key >> 8) & 0xFF));
  WriteField<DWORD>(call.value, 8, (key & 0xFF) == 0 ? 1u : 0u);
  SetChangeTime(call, entryTick);
  return S_OK;
}

// The song is used without a test, which relies on this parameter's table row not being songless.
HRESULT GetSongEnd(ParameterCall& call) {
  WriteField<LONGLONG>(call.value, 0, call.doc->GetSongEndTick());
  return S_OK;
}

HRESULT GetSongFileType(ParameterCall& call) {
  WriteField<DWORD>(call.value, 0, static_cast<DWORD>(call.doc->FileState().fileType));
  return S_OK;
}

} // namespace pluginhost::access
