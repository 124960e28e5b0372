#pragma once
// CPendingMidiQueue: MIDI messages waiting for the device core (the song's live output and the
// transport's scheduled output), one list with a lock of its own. The scheduled queue hands its entries to the core's time-stamped
// queue, the immediate queue to its untimed queue. Entries are the core's event records;
// those with status 0xF0, 0xF7 or 0xFF carry data from CoTaskMemAlloc that the queue owns
// and frees once the core has copied it (or on a flush).

#include "core/ICoreMain.h"
#include "platform/archive/CObject.h"
#include "platform/sys/CriticalSection.h"

#include <cstddef>
#include <deque>

namespace hostmidi {

class CPendingMidiQueue : public CObject {
  DECLARE_DYNAMIC(CPendingMidiQueue)

 public:
  enum class Kind {
    Scheduled, ///< to ICoreMain::ScheduleEvent / ScheduleEventWithData
    Immediate, ///< to ICoreMain::SendImmediate / SendImmediateWithData
  };

  explicit CPendingMidiQueue(Kind kind);
  /// Flushes.
  ~CPendingMidiQueue() override;
  CPendingMidiQueue(const CPendingMidiQueue&) = delete;
  CPendingMidiQueue& operator=(const CPendingMidiQueue&) = delete;

  Kind GetKind() const { return m_kind; }

  /// Appends `entry`; for statuses 0xF0, 0xF7 and 0xFF the queue takes over its data (a
  /// CoTaskMemAlloc block). Throws std::bad_alloc (the data stays the caller's then).
  /// [any thread]
  void Add(const core::CoreMidiEvent& entry);

  /// Hands the entries to `coreMain` from the head. A failure result of the core stops the
  /// delivery: false, and the refused entry and those after it stay queued. True when the
  /// queue is empty or every entry went; false for a null core. [any thread]
  virtual bool Deliver(ICoreMain* coreMain);

  /// Removes every entry, freeing the data of 0xF0, 0xF7 and 0xFF entries. [any thread]
  void Flush();

  /// Entries waiting. [any thread]
  std::size_t GetCount() const;

  /// The section that guards the list; callers that add several entries that belong together
  /// hold it around them. [any thread]
  sys::CriticalSection& GetSection() { return m_section; }

  /// The list form: the count, then 32 bytes per entry (time, wait, track, port, message,
  /// unused, length, the data pointer's low 32 bits). Data bytes are not stored, so a loaded
  /// 0xF0, 0xF7 or 0xFF entry has no data; other entries keep the word (the anchor command's
  /// high time bits). A load replaces the list only when it read completely.
  void Serialize(CArchive& ar) override;

 private:
  static bool OwnsData(const core::CoreMidiEvent& entry);
  static void FreeData(core::CoreMidiEvent& entry);

  const Kind m_kind;
  mutable sys::CriticalSection m_section;
  std::deque<core::CoreMidiEvent> m_entries;
};

} // namespace hostmidi
