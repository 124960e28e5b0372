/*
 * Both scheduling calls end in one private method that takes the lock, tests the refusal switch
 * and stores the record, while immediate sends succeed and leave no trace. The clock does not
 * advance by itself: positions change only when the transport sets one or a test writes the
 * fields. Most device and port setup calls answer E_NOTIMPL. Tests read and write the public
 * fields directly, holding the same lock when the transport thread may be calling in.
 */
#pragma once
// A device core for transport tests: it keeps every record the transport schedules (with a
// copy of its data), answers the clock as a core that runs after a start command, and can
// refuse records as a core whose buffer pool is full.

#include "core/ICoreMain.h"

#include <mutex>
#include <string>
#include <vector>

namespace transport::testing {

class RecordingCore final : public ICoreMain {
 public:
  struct Record {
    // Its data pointer is null once stored, but its length keeps the value that was passed in;
    // read the bytes from the copy below.
    core::CoreMidiEvent event;
    // Empty for a record scheduled without data, whatever length its event states.
    std::vector<BYTE> data;
    BYTE Status() const { return core::StatusOf(event.message); }
  };

  std::vector<Record> records;
  /// Transport commands, positions set and track-state words, in call order.
  std::vector<std::string> log;
  std::vector<DWORD> trackStates;
  /// While set, every record is refused as by a full pool.
  bool refuse = false;
  /// True after a start command until a stop command.
  bool running = false;
  core::CorePosition position;       ///< GetPosition
  // SetPosition leaves this one alone, so a test that moves the input clock has to write it
  // itself.
  core::CorePosition inputPosition;  ///< GetInputPosition
  LONG tempo = 500000;
  // Recursive, so a thread that already holds it to change several fields as one step can still
  // call the methods here.
  mutable std::recursive_mutex lock;

  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  // The counts are constants: Release never deletes the object, whose lifetime is that of its
  // owner, such as the rig that has it as a member.
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT GetMidiOutCount(LONG*) override { return E_NOTIMPL; }
  HRESULT GetMidiOutName(LONG, LPOLESTR*) override { return E_NOTIMPL; }
  HRESULT GetMidiInCount(LONG*) override { return E_NOTIMPL; }
  HRESULT GetMidiInName(LONG, LPOLESTR*) override { return E_NOTIMPL; }
  HRESULT SetMidiOutPortCount(LONG) override { return E_NOTIMPL; }
  HRESULT OpenMidiOut(LONG) override { return E_NOTIMPL; }
  HRESULT CloseMidiOut(LONG) override { return E_NOTIMPL; }
  HRESULT SetMidiInPortCount(LONG) override { return E_NOTIMPL; }
  HRESULT OpenMidiIn(LONG) override { return E_NOTIMPL; }
  HRESULT CloseMidiIn(LONG) override { return E_NOTIMPL; }
  HRESULT GetMidiSettings(core::CoreMidiSettings*) override { return E_NOTIMPL; }
  HRESULT SetMidiSettings(const core::CoreMidiSettings*) override { return E_NOTIMPL; }
  HRESULT SetSysExOutput(LONG, LONG) override { return E_NOTIMPL; }
  HRESULT SetSysExInputBuffer(LONG) override { return E_NOTIMPL; }
  HRESULT SetClockResolution(LONG) override { return E_NOTIMPL; }
  HRESULT StartClock(UINT, UINT) override { return S_OK; }
  HRESULT StopClock() override { return S_OK; }
  // The two answers differ only in bit 0, which is set while running.
  HRESULT GetSyncState(DWORD* state) override {
    std::lock_guard<std::recursive_mutex> hold(lock);
    *state = running ? 17 : 16;
    return S_OK;
  }
  // Commands other than 0 to 3 and 6 are logged but leave the running flag as it was; the second
  // argument is ignored.
  HRESULT SetTransportState(LONG command, LONGLONG) override {
    std::lock_guard<std::recursive_mutex> hold(lock);
    log.push_back("command " + std::to_string(command));
    if (command == 0 || command == 6) running = false;
    if (command == 1 || command == 2 || command == 3) running = true;
    return S_OK;
  }
  HRESULT GetPosition(core::CorePosition* p) override {
    std::lock_guard<std::recursive_mutex> hold(lock);
    *p = position;
    return S_OK;
  }
  HRESULT SetPosition(const core::CorePosition* p) override {
    std::lock_guard<std::recursive_mutex> hold(lock);
    position.ticks = p->ticks;
    position.time100ns = p->time100ns;
    log.push_back("position " + std::to_string(p->ticks));
    return S_OK;
  }
  HRESULT GetInputPosition(core::CorePosition* p) override {
    std::lock_guard<std::recursive_mutex> hold(lock);
    *p = inputPosition;
    return S_OK;
  }
  HRESULT GetSyncPosition(core::CorePosition*) override { return E_NOTIMPL; }
  HRESULT GetTempo(LONG* t) override {
    *t = tempo;
    return S_OK;
  }
  HRESULT SetTempo(LONG t) override {
    tempo = t;
    return S_OK;
  }
  HRESULT SetAudioClockSync(LONG) override { return S_OK; }
  HRESULT SetSyncSettings(const core::CoreSyncSettings*) override { return S_OK; }
  HRESULT GetOutputPortSelection(core::CoreThruSelection*) override { return E_NOTIMPL; }
  HRESULT SetOutputPortSelection(const core::CoreThruSelection*) override { return S_OK; }
  HRESULT ReadMidiInput(core::CoreMidiEvent*) override { return E_FAIL; }
  HRESULT ReleaseMidiInput() override { return E_FAIL; }
  HRESULT ScheduleEventWithData(const core::CoreMidiEvent* e) override { return Take(*e, true); }
  HRESULT ScheduleEvent(const core::CoreMidiEvent* e) override { return Take(*e, false); }
  HRESULT FlushSchedule() override { return S_OK; }
  HRESULT SendImmediateWithData(const core::CoreMidiEvent*) override { return S_OK; }
  HRESULT SendImmediate(const core::CoreMidiEvent*) override { return S_OK; }
  HRESULT FlushImmediate() override { return S_OK; }
  HRESULT SetTrackStates(LONG count, const DWORD* words) override {
    std::lock_guard<std::recursive_mutex> hold(lock);
    trackStates.assign(words, words + count);
    return S_OK;
  }
  // Replaces the low 16 bits and keeps the high ones: a word 0x00030001 given state 2 becomes
  // 0x00030002. A track outside the list changes nothing and still gets S_OK.
  HRESULT SetTrackState(LONG track, LONG state) override {
    std::lock_guard<std::recursive_mutex> hold(lock);
    if (track >= 0 && static_cast<std::size_t>(track) < trackStates.size())
      trackStates[static_cast<std::size_t>(track)] =
          (trackStates[static_cast<std::size_t>(track)] & 0xFFFF0000u) | (state & 0xFFFF);
    return S_OK;
  }
  HRESULT SetTrackTranspose(LONG, LONG) override { return S_OK; }
  HRESULT SetMasterTranspose(LONG) override { return S_OK; }

 private:
  HRESULT Take(const core::CoreMidiEvent& e, bool withData) {
    std::lock_guard<std::recursive_mutex> hold(lock);
    // Tested before anything is stored, so a refused event leaves no record.
    if (refuse) return E_FAIL;
    Record r{e, {}};
    if (withData && e.data && e.length) r.data.assign(e.data, e.data + e.length);
    // The caller may reuse or free its buffer after the call, so the kept record must not point to
    // it.
    r.event.data = nullptr;
    records.push_back(std::move(r));
    return S_OK;
  }
};

} // namespace transport::testing
