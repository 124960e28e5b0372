// The core object: construction, destruction and ICoreMain.
#include "core/CVelmoCoreMain.h"

namespace core {

// The engines behind ICoreMain.
class CoreEngines {};

CVelmoCoreMain::CVelmoCoreMain() : CVelmoCoreMain(CoreServices{}) {}

CVelmoCoreMain::CVelmoCoreMain(const CoreServices& services) {
  if (services.audioDevice != nullptr && FAILED(services.audioDevice(&m_audio))) {
    m_audio = nullptr;
  }
}

CVelmoCoreMain::~CVelmoCoreMain() {
  m_engines.reset();
  if (m_audio != nullptr) m_audio->Release();
}

// TODO: the MIDI engines and the clock come in the next change; until then every ICoreMain
// operation answers E_NOTIMPL.
HRESULT CVelmoCoreMain::GetMidiOutCount(LONG* count) { return E_NOTIMPL; }
HRESULT CVelmoCoreMain::GetMidiOutName(LONG index, LPOLESTR* name) { return E_NOTIMPL; }
HRESULT CVelmoCoreMain::GetMidiInCount(LONG* count) { return E_NOTIMPL; }
HRESULT CVelmoCoreMain::GetMidiInName(LONG index, LPOLESTR* name) { return E_NOTIMPL; }
HRESULT CVelmoCoreMain::SetMidiOutPortCount(LONG count) { return E_NOTIMPL; }
HRESULT CVelmoCoreMain::OpenMidiOut(LONG index) { return E_NOTIMPL; }
HRESULT CVelmoCoreMain::CloseMidiOut(LONG index) { return E_NOTIMPL; }
HRESULT CVelmoCoreMain::SetMidiInPortCount(LONG count) { return E_NOTIMPL; }
HRESULT CVelmoCoreMain::OpenMidiIn(LONG index) { return E_NOTIMPL; }
HRESULT CVelmoCoreMain::CloseMidiIn(LONG index) { return E_NOTIMPL; }
HRESULT CVelmoCoreMain::GetMidiSettings(CoreMidiSettings* settings) { return E_NOTIMPL; }
HRESULT CVelmoCoreMain::SetMidiSettings(const CoreMidiSettings* settings) { return E_NOTIMPL; }
HRESULT CVelmoCoreMain::SetSysExOutput(LONG bufferBytes, LONG intervalMs) { return E_NOTIMPL; }
HRESULT CVelmoCoreMain::SetSysExInputBuffer(LONG bufferBytes) { return E_NOTIMPL; }
HRESULT CVelmoCoreMain::SetClockResolution(LONG ticksPerQuarter) { return E_NOTIMPL; }
HRESULT CVelmoCoreMain::StartClock(UINT periodMs, UINT resolutionMs) { return E_NOTIMPL; }
HRESULT CVelmoCoreMain::StopClock() { return E_NOTIMPL; }
HRESULT CVelmoCoreMain::GetSyncState(DWORD* state) { return E_NOTIMPL; }
HRESULT CVelmoCoreMain::SetTransportState(LONG command, LONGLONG argument) { return E_NOTIMPL; }
HRESULT CVelmoCoreMain::GetPosition(CorePosition* position) { return E_NOTIMPL; }
HRESULT CVelmoCoreMain::SetPosition(const CorePosition* position) { return E_NOTIMPL; }
HRESULT CVelmoCoreMain::GetInputPosition(CorePosition* position) { return E_NOTIMPL; }
HRESULT CVelmoCoreMain::GetSyncPosition(CorePosition* position) { return E_NOTIMPL; }
HRESULT CVelmoCoreMain::GetTempo(LONG* microsecondsPerQuarter) { return E_NOTIMPL; }
HRESULT CVelmoCoreMain::SetTempo(LONG microsecondsPerQuarter) { return E_NOTIMPL; }
HRESULT CVelmoCoreMain::SetAudioClockSync(LONG mode) { return E_NOTIMPL; }
HRESULT CVelmoCoreMain::SetSyncSettings(const CoreSyncSettings* settings) { return E_NOTIMPL; }
HRESULT CVelmoCoreMain::GetOutputPortSelection(CoreThruSelection* selection) { return E_NOTIMPL; }
HRESULT CVelmoCoreMain::SetOutputPortSelection(const CoreThruSelection* selection) {
  return E_NOTIMPL;
}
HRESULT CVelmoCoreMain::ReadMidiInput(CoreMidiEvent* event) { return E_NOTIMPL; }
HRESULT CVelmoCoreMain::ReleaseMidiInput() { return E_NOTIMPL; }
HRESULT CVelmoCoreMain::ScheduleEventWithData(const CoreMidiEvent* event) { return E_NOTIMPL; }
HRESULT CVelmoCoreMain::ScheduleEvent(const CoreMidiEvent* event) { return E_NOTIMPL; }
HRESULT CVelmoCoreMain::FlushSchedule() { return E_NOTIMPL; }
HRESULT CVelmoCoreMain::SendImmediateWithData(const CoreMidiEvent* event) { return E_NOTIMPL; }
HRESULT CVelmoCoreMain::SendImmediate(const CoreMidiEvent* event) { return E_NOTIMPL; }
HRESULT CVelmoCoreMain::FlushImmediate() { return E_NOTIMPL; }
HRESULT CVelmoCoreMain::SetTrackStates(LONG count, const DWORD* words) { return E_NOTIMPL; }
HRESULT CVelmoCoreMain::SetTrackState(LONG track, LONG state) { return E_NOTIMPL; }
HRESULT CVelmoCoreMain::SetTrackTranspose(LONG track, LONG semitones) { return E_NOTIMPL; }
HRESULT CVelmoCoreMain::SetMasterTranspose(LONG semitones) { return E_NOTIMPL; }

} // namespace core
