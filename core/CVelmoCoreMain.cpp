// The core object: construction, the worker threads and ICoreMain.
#include "core/CVelmoCoreMain.h"

#include "core/CoreClock.h"
#include "core/CoreEngines.h"
#include "platform/com/Border.h"
#include "platform/com/TaskMemory.h"
#include "platform/com/WideText.h"
#include "platform/midi/MidiSystem.h"

#include <cstring>
#include <string>

namespace core {

CVelmoCoreMain::CVelmoCoreMain() : CVelmoCoreMain(CoreServices{}) {}

// `m_audio` is declared before `m_engines` and is already null here, so a missing factory needs no
// branch of its own.
CVelmoCoreMain::CVelmoCoreMain(const CoreServices& services)
    : m_engines(std::make_unique<CoreEngines>(services)) {
  if (services.audioDevice != nullptr && FAILED(services.audioDevice(&m_audio))) {
    // Whatever a failed factory left in the pointer is dropped, so a null test on `m_audio` is
    // enough everywhere else, including the destructor's release.
    m_audio = nullptr;
  }
  // Comes last because the threads are handed the device, whose presence must be settled by then.
  m_engines->StartThreads(m_audio);
}

// The order matters: the clock-follow thread reads stream positions from the device, so the
// threads stop first, then the engines go, and only then is the device's reference released.
CVelmoCoreMain::~CVelmoCoreMain() {
  m_engines->StopThreads(m_audio);
  m_engines.reset();
  if (m_audio != nullptr) m_audio->Release();
}

namespace {

// Turns an engine's yes or no into an HRESULT. The engines give no reason for a refusal, so a
// caller sees plain E_FAIL.
HRESULT Result(bool ok) { return ok ? S_OK : E_FAIL; }

// Hands out a UTF-8 name as wide text in task memory, which the caller frees with CoTaskMemFree.
// When the name was not found or memory runs out, `*out` is left alone and keeps the null the
// callers stored in it.
HRESULT CopyName(bool found, const std::string& name, LPOLESTR* out) {
  if (!found) return E_FAIL;
  const std::wstring wide = com::FromUtf8(name);
  // One unit more than the length for the terminator: a name of 3 units takes 4, and the copy
  // below includes the final zero.
  auto* text = static_cast<LPOLESTR>(CoTaskMemAlloc((wide.size() + 1) * sizeof(OLECHAR)));
  if (text == nullptr) return E_OUTOFMEMORY;
  std::memcpy(text, wide.c_str(), (wide.size() + 1) * sizeof(OLECHAR));
  *out = text;
  return S_OK;
}

} // namespace

HRESULT CVelmoCoreMain::GetMidiOutCount(LONG* count) {
  if (count == nullptr) return E_POINTER;
  return com::CallAtBorder([&] { *count = static_cast<LONG>(m_engines->midi.OutputCount()); });
}

HRESULT CVelmoCoreMain::GetMidiOutName(LONG index, LPOLESTR* name) {
  if (name == nullptr) return E_POINTER;
  *name = nullptr;
  // Checked before the cast to an unsigned type, which would turn -1 into a huge index. The name
  // is already null by now, so a failure leaves no stale pointer with the caller.
  if (index < 0) return E_FAIL;
  return com::CallAtBorder([&] {
    std::string text;
    // `text` is passed by reference, so CopyName reads it only after OutputName has filled it,
    // whatever order the arguments are evaluated in.
    return CopyName(m_engines->midi.OutputName(static_cast<std::size_t>(index), text), text, name);
  });
}

HRESULT CVelmoCoreMain::GetMidiInCount(LONG* count) {
  if (count == nullptr) return E_POINTER;
  return com::CallAtBorder([&] { *count = static_cast<LONG>(m_engines->midi.InputCount()); });
}

HRESULT CVelmoCoreMain::GetMidiInName(LONG index, LPOLESTR* name) {
  if (name == nullptr) return E_POINTER;
  *name = nullptr;
  // Same rule as for output names: a negative index must not reach the unsigned cast.
  if (index < 0) return E_FAIL;
  return com::CallAtBorder([&] {
    std::string text;
    return CopyName(m_engines->midi.InputName(static_cast<std::size_t>(index), text), text, name);
  });
}

HRESULT CVelmoCoreMain::SetMidiOutPortCount(LONG count) {
  return com::CallAtBorder([&] { return Result(m_engines->out.SetPortCount(count)); });
}

HRESULT CVelmoCoreMain::OpenMidiOut(LONG index) {
  return com::CallAtBorder([&] { return Result(m_engines->out.OpenPort(index)); });
}

HRESULT CVelmoCoreMain::CloseMidiOut(LONG index) {
  return Result(m_engines->out.ClosePort(index));
}

HRESULT CVelmoCoreMain::SetMidiInPortCount(LONG count) {
  return com::CallAtBorder([&] { return Result(m_engines->in.SetPortCount(count)); });
}

HRESULT CVelmoCoreMain::OpenMidiIn(LONG index) {
  return com::CallAtBorder([&] { return Result(m_engines->in.OpenPort(index)); });
}

HRESULT CVelmoCoreMain::CloseMidiIn(LONG index) { return Result(m_engines->in.ClosePort(index)); }

HRESULT CVelmoCoreMain::GetMidiSettings(CoreMidiSettings* settings) {
  if (settings == nullptr) return E_POINTER;
  // Both engines write into the same record, one after the other, so the caller gets output and
  // input settings in one call.
  m_engines->out.GetSettings(*settings);
  m_engines->in.GetSettings(*settings);
  return S_OK;
}

HRESULT CVelmoCoreMain::SetMidiSettings(const CoreMidiSettings* settings) {
  if (settings == nullptr) return E_POINTER;
  return com::CallAtBorder([&] {
    // Each result is stored before the two are combined. Joining the calls directly with && would
    // skip the input engine whenever the output engine refuses. E_FAIL can therefore mean that one
    // of the two accepted its settings.
    const bool outOk = m_engines->out.SetSettings(*settings);
    const bool inOk = m_engines->in.SetSettings(*settings);
    return Result(outOk && inOk);
  });
}

HRESULT CVelmoCoreMain::SetSysExOutput(LONG bufferBytes, LONG intervalMs) {
  return com::CallAtBorder([&] { return Result(m_engines->out.SetSysExOutput(bufferBytes, intervalMs)); });
}

HRESULT CVelmoCoreMain::SetSysExInputBuffer(LONG bufferBytes) {
  return com::CallAtBorder([&] { return Result(m_engines->in.SetSysExBuffer(bufferBytes)); });
}

HRESULT CVelmoCoreMain::SetClockResolution(LONG ticksPerQuarter) {
  // The timebase's answer is not passed on, so S_OK does not tell the caller that the value was
  // accepted.
  m_engines->timebase.SetClockResolution(ticksPerQuarter);
  return S_OK;
}

HRESULT CVelmoCoreMain::StartClock(UINT periodMs, UINT resolutionMs) {
  return Result(m_engines->timebase.StartClock(periodMs, resolutionMs));
}

HRESULT CVelmoCoreMain::StopClock() {
  m_engines->timebase.StopClock();
  return S_OK;
}

HRESULT CVelmoCoreMain::GetSyncState(DWORD* state) {
  if (state == nullptr) return E_POINTER;
  *state = m_engines->timebase.SyncState();
  return S_OK;
}

HRESULT CVelmoCoreMain::SetTransportState(LONG command, LONGLONG argument) {
  // E_FAIL means the timebase refused the command; the argument is passed through unchecked.
  return Result(m_engines->timebase.TransportCommand(command, argument));
}

HRESULT CVelmoCoreMain::GetPosition(CorePosition* position) {
  if (position == nullptr) return E_POINTER;
  m_engines->timebase.GetPosition(*position);
  return S_OK;
}

HRESULT CVelmoCoreMain::SetPosition(const CorePosition* position) {
  if (position == nullptr) return E_POINTER;
  m_engines->timebase.SetPosition(*position);
  return S_OK;
}

HRESULT CVelmoCoreMain::GetInputPosition(CorePosition* position) {
  if (position == nullptr) return E_POINTER;
  m_engines->timebase.GetInputPosition(*position);
  return S_OK;
}

HRESULT CVelmoCoreMain::GetSyncPosition(CorePosition* position) {
  if (position == nullptr) return E_POINTER;
  m_engines->timebase.GetSyncPosition(*position);
  return S_OK;
}

HRESULT CVelmoCoreMain::GetTempo(LONG* microsecondsPerQuarter) {
  if (microsecondsPerQuarter == nullptr) return E_POINTER;
  *microsecondsPerQuarter = m_engines->timebase.Tempo();
  return S_OK;
}

HRESULT CVelmoCoreMain::SetTempo(LONG microsecondsPerQuarter) {
  // As with the clock resolution, S_OK says only that the call was made; GetTempo shows the tempo
  // in force.
  m_engines->timebase.SetTempo(microsecondsPerQuarter);
  return S_OK;
}

HRESULT CVelmoCoreMain::SetAudioClockSync(LONG mode) {
  // The device is owned here and not by the engines, so it is passed along with the call. The
  // HRESULT comes back unchanged, unlike the yes-or-no answers elsewhere.
  return m_engines->SetAudioClockSync(m_audio, mode);
}

HRESULT CVelmoCoreMain::SetSyncSettings(const CoreSyncSettings* settings) {
  if (settings == nullptr) return E_POINTER;
  // Goes to the engines object as a whole and not to the timebase alone, unlike the other clock
  // calls.
  return Result(m_engines->SetSyncSettings(*settings));
}

HRESULT CVelmoCoreMain::GetOutputPortSelection(CoreThruSelection* selection) {
  if (selection == nullptr) return E_POINTER;
  // The port selection is the output engine's thru setting, so it is read and written there and
  // not in the input engine.
  m_engines->out.GetThru(*selection);
  return S_OK;
}

HRESULT CVelmoCoreMain::SetOutputPortSelection(const CoreThruSelection* selection) {
  if (selection == nullptr) return E_POINTER;
  return Result(m_engines->out.SetThru(*selection));
}

HRESULT CVelmoCoreMain::ReadMidiInput(CoreMidiEvent* event) {
  if (event == nullptr) return E_POINTER;
  // A null pointer gives E_POINTER, and a read that delivers no event gives E_FAIL.
  return Result(m_engines->in.Read(*event));
}

HRESULT CVelmoCoreMain::ReleaseMidiInput() {
  m_engines->in.Release();
  return S_OK;
}

HRESULT CVelmoCoreMain::ScheduleEventWithData(const CoreMidiEvent* event) {
  if (event == nullptr) return E_POINTER;
  // The flag is the only difference from ScheduleEvent, which passes false; both share the
  // engine's one scheduling path, so a change there affects both.
  return Result(m_engines->out.Schedule(*event, true));
}

HRESULT CVelmoCoreMain::ScheduleEvent(const CoreMidiEvent* event) {
  if (event == nullptr) return E_POINTER;
  return Result(m_engines->out.Schedule(*event, false));
}

HRESULT CVelmoCoreMain::FlushSchedule() { return Result(m_engines->out.FlushSchedule()); }

HRESULT CVelmoCoreMain::SendImmediateWithData(const CoreMidiEvent* event) {
  if (event == nullptr) return E_POINTER;
  // Paired with SendImmediate in the same way: true here, false there.
  return Result(m_engines->out.SendImmediate(*event, true));
}

HRESULT CVelmoCoreMain::SendImmediate(const CoreMidiEvent* event) {
  if (event == nullptr) return E_POINTER;
  return Result(m_engines->out.SendImmediate(*event, false));
}

HRESULT CVelmoCoreMain::FlushImmediate() { return Result(m_engines->out.FlushImmediate()); }

HRESULT CVelmoCoreMain::SetTrackStates(LONG count, const DWORD* words) {
  // A null array is refused only when there is something to read from it. SetTrackStates(0,
  // nullptr) goes on to the engine, as does a negative count, and the engine decides on both.
  if (count > 0 && words == nullptr) return E_POINTER;
  return Result(m_engines->out.SetTrackStates(count, words));
}

HRESULT CVelmoCoreMain::SetTrackState(LONG track, LONG state) {
  return Result(m_engines->out.SetTrackState(track, state));
}

HRESULT CVelmoCoreMain::SetTrackTranspose(LONG track, LONG semitones) {
  return Result(m_engines->out.SetTrackTranspose(track, semitones));
}

HRESULT CVelmoCoreMain::SetMasterTranspose(LONG semitones) {
  // Unlike a single track's transpose, this reports no refusal: the caller gets S_OK for any
  // number of semitones.
  m_engines->out.SetMasterTranspose(semitones);
  return S_OK;
}

} // namespace core
