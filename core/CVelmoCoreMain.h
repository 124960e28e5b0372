#pragma once
// CVelmoCoreMain: the device core object. It owns the timebase, the MIDI output and input
// engines, the audio device and two worker threads (clock follow and input recycling), and
// serves ICoreMain and ICoreAudio. Free-threaded.

#include "core/CoreServices.h"
#include "core/ICoreAudio.h"
#include "core/ICoreMain.h"
#include "platform/com/ComObject.h"

#include <memory>

namespace core {

class CoreEngines;
class CoreTimebase;

class CVelmoCoreMain final : public com::ComObject<ICoreMain, ICoreAudio> {
 public:
  /// A core on the system's MIDI devices and clock, without an audio device.
  CVelmoCoreMain();
  /// A core on `services`: the audio device is made here (a failed factory leaves none), the
  /// worker threads start. Throws std::bad_alloc.
  explicit CVelmoCoreMain(const CoreServices& services);

  // ICoreMain
  HRESULT GetMidiOutCount(LONG* count) override;
  HRESULT GetMidiOutName(LONG index, LPOLESTR* name) override;
  HRESULT GetMidiInCount(LONG* count) override;
  HRESULT GetMidiInName(LONG index, LPOLESTR* name) override;
  HRESULT SetMidiOutPortCount(LONG count) override;
  HRESULT OpenMidiOut(LONG index) override;
  HRESULT CloseMidiOut(LONG index) override;
  HRESULT SetMidiInPortCount(LONG count) override;
  HRESULT OpenMidiIn(LONG index) override;
  HRESULT CloseMidiIn(LONG index) override;
  HRESULT GetMidiSettings(CoreMidiSettings* settings) override;
  HRESULT SetMidiSettings(const CoreMidiSettings* settings) override;
  HRESULT SetSysExOutput(LONG bufferBytes, LONG intervalMs) override;
  HRESULT SetSysExInputBuffer(LONG bufferBytes) override;
  HRESULT SetClockResolution(LONG ticksPerQuarter) override;
  HRESULT StartClock(UINT periodMs, UINT resolutionMs) override;
  HRESULT StopClock() override;
  HRESULT GetSyncState(DWORD* state) override;
  HRESULT SetTransportState(LONG command, LONGLONG argument) override;
  HRESULT GetPosition(CorePosition* position) override;
  HRESULT SetPosition(const CorePosition* position) override;
  HRESULT GetInputPosition(CorePosition* position) override;
  HRESULT GetSyncPosition(CorePosition* position) override;
  HRESULT GetTempo(LONG* microsecondsPerQuarter) override;
  HRESULT SetTempo(LONG microsecondsPerQuarter) override;
  HRESULT SetAudioClockSync(LONG mode) override;
  HRESULT SetSyncSettings(const CoreSyncSettings* settings) override;
  HRESULT GetOutputPortSelection(CoreThruSelection* selection) override;
  HRESULT SetOutputPortSelection(const CoreThruSelection* selection) override;
  HRESULT ReadMidiInput(CoreMidiEvent* event) override;
  HRESULT ReleaseMidiInput() override;
  HRESULT ScheduleEventWithData(const CoreMidiEvent* event) override;
  HRESULT ScheduleEvent(const CoreMidiEvent* event) override;
  HRESULT FlushSchedule() override;
  HRESULT SendImmediateWithData(const CoreMidiEvent* event) override;
  HRESULT SendImmediate(const CoreMidiEvent* event) override;
  HRESULT FlushImmediate() override;
  HRESULT SetTrackStates(LONG count, const DWORD* words) override;
  HRESULT SetTrackState(LONG track, LONG state) override;
  HRESULT SetTrackTranspose(LONG track, LONG semitones) override;
  HRESULT SetMasterTranspose(LONG semitones) override;

  // ICoreAudio: each call goes unchanged to the audio device; E_FAIL without one.
  HRESULT GetDeviceCount(LONG listType, LONG* count) override;
  HRESULT GetDeviceName(LONG listType, LONG index, char* text, LONG size, LONG* length) override;
  HRESULT GetDeviceCaps(std::uintptr_t window, LONG listType, LONG index, LONG channels,
                        void* record) override;
  HRESULT SelectDevice(LONG listType, LONG index, LONG channels) override;
  HRESULT SetDeviceParam(LONG mode, LONG format) override;
  HRESULT GetDeviceParam(LONG type, LONG selector, void* record, std::intptr_t value) override;
  HRESULT SetClient(IUnknown* client) override;
  HRESULT ReleaseClient() override;
  HRESULT SetSampleRate(LONG rate) override;
  HRESULT GetChannelCounts(LONG* inputs, LONG* outputs) override;
  HRESULT GetChannelInfo(LONG direction, LONG channel, CoreChannelInfo* record, LONG recordSize,
                         LONG* needed) override;
  HRESULT GetChannelFormat(LONG channel, CoreChannelFormat* record) override;
  HRESULT Open(CoreOpenFormat* format) override;
  HRESULT Close() override;
  HRESULT Start() override;
  HRESULT Stop() override;
  HRESULT SetInputMonitor(const CoreInputMonitor* monitor) override;
  HRESULT GetPerformance(LONG type, LONG* out, LONG* out2) override;
  HRESULT OnDeviceChange(DWORD code, const CoreDeviceBroadcast* header, DWORD* flags) override;
  HRESULT SetSyncInterval(LONG ms) override;
  HRESULT GetSyncInterval(LONG* ms) override;
  HRESULT SetClockEvent(sys::HANDLE event) override;
  HRESULT GetStreamPosition(CoreStreamPosition* position) override;
  HRESULT GetEffectCount(LONG* count) override;
  HRESULT GetEffectInfo(LONG index, CoreEffectInfo* record, LONG recordSize,
                        LONG* needed) override;
  HRESULT FreeEffectList() override;

  /// True when the core has an audio device. [any thread]
  bool HasAudioDevice() const { return m_audio != nullptr; }

 private:
  ~CVelmoCoreMain() override;

  ICoreAudio* m_audio = nullptr; // owned: one reference, released last but one
  std::unique_ptr<CoreEngines> m_engines;
};

} // namespace core
