/*
 * Calls take one of three ways through this fake. Queue calls go through Take, which keeps a copy
 * of the event and its bytes. Setting calls go through Log, which writes a line of text and then
 * looks the method up in the refusal list. Other calls answer from public fields or the input
 * queue, or return a fixed result. Tests set the public members beforehand and read them
 * afterwards; inputLock covers the input queue alone, so read the calls and the log while no other
 * thread is calling in.
 */
#pragma once
// A device core for tests of the song side: it records what reaches its four queue calls and
// its clock, tempo, sync and transposition calls, hands out queued input records, and refuses a call when told to.

#include "core/ICoreMain.h"

#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace song::testing {

class FakeCoreMain : public ICoreMain {
 public:
  // One accepted queue call. The data pointer inside event still refers to the caller's buffer, so
  // read the bytes from data, which stays valid after the call.
  struct Call {
    std::string method;
    core::CoreMidiEvent event;
    std::vector<BYTE> data;  // copied while the call runs
  };

  /// The calls so far.
  std::vector<Call> calls;
  /// Calls accepted before the next one is refused with E_FAIL (-1: never refuse).
  int acceptBeforeRefusing = -1;
  /// The clock, tempo, sync and transposition calls, as "Method arguments".
  std::vector<std::string> log;
  /// Such calls whose method name is here fail with E_FAIL (they are still logged).
  std::vector<std::string> refused;
  // The settings of the latest SetSyncSettings call, kept even when that call was refused.
  core::CoreSyncSettings sync;
  core::CorePosition position;
  // The value GetTempo reports, in microseconds per quarter: 500000 is 120 quarters a minute.
  // SetTempo is only logged and does not change it.
  LONG tempo = 500000;
  core::CorePosition syncPosition;
  /// Input records ReadMidiInput hands out, oldest first (with their data bytes).
  struct InputRecord {
    core::CoreMidiEvent event;
    std::vector<BYTE> data;
  };
  // A deque keeps references to its elements intact when others are added at the back, so bytes
  // handed out by ReadMidiInput stay valid while AddInput queues more.
  std::deque<InputRecord> input;
  std::mutex inputLock;
  void AddInput(DWORD message, std::vector<BYTE> data = {}, LONG port = 0, LONG time = 0) {
    std::lock_guard<std::mutex> lock(inputLock);
    // The empty braces clear the event before the four fields below are filled. Its data pointer
    // is left for ReadMidiInput to set.
    InputRecord r{{}, std::move(data)};
    r.event.message = message;
    r.event.port = port;
    r.event.time = time;
    r.event.length = static_cast<DWORD>(r.data.size());
    input.push_back(std::move(r));
  }

  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  // The counts are constants and Release deletes nothing, so whoever creates the object also ends
  // its life.
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT GetMidiOutCount(LONG* count) override { return E_NOTIMPL; }
  HRESULT GetMidiOutName(LONG index, LPOLESTR* name) override { return E_NOTIMPL; }
  HRESULT GetMidiInCount(LONG* count) override { return E_NOTIMPL; }
  HRESULT GetMidiInName(LONG index, LPOLESTR* name) override { return E_NOTIMPL; }
  HRESULT SetMidiOutPortCount(LONG count) override { return E_NOTIMPL; }
  HRESULT OpenMidiOut(LONG index) override { return E_NOTIMPL; }
  HRESULT CloseMidiOut(LONG index) override { return E_NOTIMPL; }
  HRESULT SetMidiInPortCount(LONG count) override { return E_NOTIMPL; }
  HRESULT OpenMidiIn(LONG index) override { return E_NOTIMPL; }
  HRESULT CloseMidiIn(LONG index) override { return E_NOTIMPL; }
  HRESULT GetMidiSettings(core::CoreMidiSettings* settings) override { return E_NOTIMPL; }
  HRESULT SetMidiSettings(const core::CoreMidiSettings* settings) override { return E_NOTIMPL; }
  HRESULT SetSysExOutput(LONG bufferBytes, LONG intervalMs) override { return E_NOTIMPL; }
  HRESULT SetSysExInputBuffer(LONG bufferBytes) override { return E_NOTIMPL; }
  HRESULT SetClockResolution(LONG ticksPerQuarter) override { return E_NOTIMPL; }
  HRESULT StartClock(UINT periodMs, UINT resolutionMs) override {
    return Log("StartClock " + std::to_string(periodMs) + " " + std::to_string(resolutionMs));
  }
  HRESULT StopClock() override { return Log("StopClock"); }
  HRESULT GetSyncState(DWORD* state) override { return E_NOTIMPL; }
  HRESULT SetTransportState(LONG command, LONGLONG argument) override { return E_NOTIMPL; }
  HRESULT GetPosition(core::CorePosition* position) override {
    *position = this->position;
    return S_OK;
  }
  HRESULT SetPosition(const core::CorePosition* position) override { return E_NOTIMPL; }
  HRESULT GetInputPosition(core::CorePosition* position) override { return E_NOTIMPL; }
  HRESULT GetSyncPosition(core::CorePosition* position) override {
    *position = syncPosition;
    return S_OK;
  }
  HRESULT GetTempo(LONG* microsecondsPerQuarter) override {
    *microsecondsPerQuarter = tempo;
    return S_OK;
  }
  HRESULT SetTempo(LONG microsecondsPerQuarter) override {
    // The cast logs the value as unsigned: -1 appears as 4294967295.
    return Log("SetTempo " + std::to_string(static_cast<DWORD>(microsecondsPerQuarter)));
  }
  HRESULT SetAudioClockSync(LONG mode) override { return Log("SetAudioClockSync " + std::to_string(mode)); }
  HRESULT SetSyncSettings(const core::CoreSyncSettings* settings) override {
    // Stored before the refusal check in Log, so a test can look at the settings of a failed call
    // too.
    sync = *settings;
    return Log("SetSyncSettings " + std::to_string(settings->syncSource));
  }
  HRESULT GetOutputPortSelection(core::CoreThruSelection* selection) override { return E_NOTIMPL; }
  HRESULT SetOutputPortSelection(const core::CoreThruSelection* selection) override {
    return E_NOTIMPL;
  }
  // Looks at the oldest record without removing it, so repeated calls return the same one until
  // ReleaseMidiInput. An empty queue gives E_FAIL.
  HRESULT ReadMidiInput(core::CoreMidiEvent* event) override {
    std::lock_guard<std::mutex> lock(inputLock);
    if (input.empty()) return E_FAIL;
    *event = input.front().event;
    // The pointer leads into the queued record itself and must not be used after ReleaseMidiInput
    // has dropped that record.
    if (!input.front().data.empty()) event->data = input.front().data.data();
    return S_OK;
  }
  HRESULT ReleaseMidiInput() override {
    std::lock_guard<std::mutex> lock(inputLock);
    if (input.empty()) return E_FAIL;
    input.pop_front();
    return S_OK;
  }
  HRESULT ScheduleEventWithData(const core::CoreMidiEvent* event) override {
    return Take("ScheduleEventWithData", event);
  }
  HRESULT ScheduleEvent(const core::CoreMidiEvent* event) override {
    return Take("ScheduleEvent", event);
  }
  HRESULT FlushSchedule() override { return E_NOTIMPL; }
  HRESULT SendImmediateWithData(const core::CoreMidiEvent* event) override {
    return Take("SendImmediateWithData", event);
  }
  HRESULT SendImmediate(const core::CoreMidiEvent* event) override {
    return Take("SendImmediate", event);
  }
  HRESULT FlushImmediate() override { return E_NOTIMPL; }
  HRESULT SetTrackStates(LONG count, const DWORD* words) override { return E_NOTIMPL; }
  HRESULT SetTrackState(LONG track, LONG state) override {
    return Log("SetTrackState " + std::to_string(track) + " " + std::to_string(state));
  }
  HRESULT SetTrackTranspose(LONG track, LONG semitones) override { return E_NOTIMPL; }
  HRESULT SetMasterTranspose(LONG semitones) override {
    return Log("SetMasterTranspose " + std::to_string(semitones));
  }

 private:
  HRESULT Log(std::string call) {
    // The method name ends at the first space: "SetTempo 400000" gives "SetTempo". Without a
    // space, as in "StopClock", find returns npos and the whole text is the name. It has to be
    // taken before the text is moved into the log.
    const std::string method = call.substr(0, call.find(' '));
    log.push_back(std::move(call));
    for (const auto& name : refused)
      if (name == method) return E_FAIL;
    return S_OK;
  }
  // Records a queue call or refuses it; a refused call leaves no entry in calls. With
  // acceptBeforeRefusing at 2, two calls pass and count it down to 0, where it stays, so later
  // calls fail until the test sets it again. A negative value is never counted down.
  HRESULT Take(const char* method, const core::CoreMidiEvent* event) {
    if (acceptBeforeRefusing == 0) return E_FAIL;
    if (acceptBeforeRefusing > 0) --acceptBeforeRefusing;
    Call call{method, *event, {}};
    // An event without a pointer or with length 0 is recorded with empty data.
    if (event->data && event->length > 0)
      call.data.assign(event->data, event->data + event->length);
    calls.push_back(call);
    return S_OK;
  }
};

} // namespace song::testing
