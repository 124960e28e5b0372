/*
 * Turns remote-control input into values for the transport thread and messages for the main
 * window. OfferToHandlers tries the handlers in turn and stops at the first that claims the
 * record; claiming means the record is used up, even when nothing is done with it. Several
 * handlers choose their signal by the sync source, and both time-code paths convert through
 * TimeCodeTick and MtcToReferenceTime. A target or start position is set before the signal that
 * uses it.
 */
#include "engine/midi/MidiInputHandlers.h"

#include "song/CVelmoDoc.h"

#include <algorithm>

namespace hostmidi {
namespace {

enum SyncSource : std::uint32_t { kSyncInternal = 0, kSyncTimeCode = 1, kSyncMidiClock = 2 };
constexpr std::int32_t kTicksPerSongPositionUnit = 240;

void PostTransportBits(IInputActions& a, std::uint32_t bits) {
  a.Post(kInputEventMessage, kInputCodeTransportBits, static_cast<std::intptr_t>(bits));
}

// The target has to be in place before the signal, or the woken transport thread could read the
// previous one.
void Locate(IInputActions& a, std::int32_t tick) {
  a.SetLocateTarget(tick);
  a.SignalTransport(kSignalLocate);
}

bool HandleRealTime(const core::CoreMidiEvent& r, const InputContext& c, IInputActions& a) {
  const BYTE status = core::StatusOf(r.message);
  const std::uint32_t source = c.sync.syncSource;
  switch (status) {
    case 0xF2:
      // The two data bytes form a 14-bit number, low seven bits first: data 4 and 1 give 1 * 128 +
      // 4 = 132 units, so tick 132 * 240 = 31680.
      Locate(a, (core::Data2Of(r.message) * 128 + core::Data1Of(r.message)) *
                    kTicksPerSongPositionUnit);
      return true;
    case 0xFA:
    case 0xFB:
      if (source == kSyncTimeCode) {
        a.SignalTransport(kSignalPause);
      } else if (source == kSyncMidiClock) {
        // Start (0xFA) begins at tick 0, continue (0xFB) at the record's own time.
        a.SetStartPosition(status == 0xFA ? 0 : r.time);
        a.SignalTransport(kSignalRecordStart);
      } else {
        // With any other source a start goes back to tick 0 before playing, while a continue plays
        // without a locate.
        if (status == 0xFA) Locate(a, 0);
        a.SignalTransport(kSignalPlay);
      }
      return true;
    case 0xFC:
      PostTransportBits(a, 0);
      return true;
    default:
      return false;
  }
}

// A record with a null data pointer does not count, so callers may index the data once they have
// checked the length. The data begins after the 0xF0 status byte.
bool IsSysEx(const core::CoreMidiEvent& r) { return core::StatusOf(r.message) == 0xF0 && r.data; }

// Without a tempo-map callback the result is tick 0.
std::int32_t TimeCodeTick(const InputContext& c, const BYTE* t) {
  const std::int64_t time = MtcToReferenceTime(t[0], t[1], t[2], t[3], t[4]);
  return c.refTimeToTick ? c.refTimeToTick(time) : 0;
}

// For 7F 00 06 40 04 4F 02 20 01 F7 the walk starts at 4F, reads size 2, queues the bytes 20 01,
// moves on to index 9 and ends there. Fields with other ids are skipped by their size.
void WalkWriteFields(const BYTE* d, std::uint32_t length, IInputActions& a) {
  // Fields {id, length, bytes} from the sixth byte; every read stays inside the message.
  std::uint32_t i = 5;
  while (i + 1 < length && d[i] != 0xF7) {
    const std::uint32_t id = d[i], size = d[i + 1];
    // A field that claims more bytes than remain ends the walk; fields already queued stay queued.
    if (i + 2 + size > length) return;
    if (id == 0x4F) {
      // Queued before the post, so that the bitmap is there when the window handles the message.
      a.QueueRecordReady(std::vector<std::uint8_t>(d + i + 2, d + i + 2 + size));
      a.Post(kInputEventMessage, kInputCodeRecordReady, 0);
    }
    i += 2 + size;
  }
}

bool HandleMachineControl(const core::CoreMidiEvent& r, const InputContext& c, IInputActions& a) {
  if (!IsSysEx(r) || r.length < 4 || r.data[0] != 0x7F || r.data[2] != 0x06) return false;
  // Machine control from another port is claimed without effect, so it is not recorded or echoed
  // either.
  if (r.port != static_cast<LONG>(c.sync.inputPort)) return true;
  const BYTE* d = r.data;
  const BYTE command = d[3];
  // Five bytes ending in 0xF7 hold a single command without parameters; longer messages go on to
  // the tests below.
  if (r.length == 5 && d[4] == 0xF7) {
    switch (command) {
      case 0x01: PostTransportBits(a, 0); break;
      case 0x02:
      case 0x03:
        if (c.sync.syncSource == kSyncInternal) {
          a.SignalTransport(kSignalPlay);
        } else if (c.sync.syncSource == kSyncTimeCode) {
          a.SignalTransport(kSignalPause);
        } else {
          // Here the song is first located to its present position, which also becomes the start
          // position, and then told to resume recording.
          a.SetLocateTarget(c.playPosition);
          a.SetStartPosition(c.playPosition);
          a.SignalTransport(kSignalLocate);
          a.SignalTransport(kSignalResumeRecording);
        }
        break;
      case 0x04: Locate(a, c.songEndTick ? c.songEndTick() : 0); break;
      case 0x05: Locate(a, 0); break;
      case 0x06:
        // The post carries the complete new set of transport bits, so the present ones are kept
        // and recording is added. A repeated command posts nothing.
        if (!(c.transportBits & song::kRecording))
          PostTransportBits(a, c.transportBits | song::kRecording);
        break;
      case 0x07:
        if (c.transportBits & song::kRecording)
          PostTransportBits(a, c.transportBits & ~song::kRecording);
        break;
      default: break;
    }
    return true;
  }
  // The target form is 12 bytes: four of header, the size 6, the type 1, five time bytes from
  // index 6 and the closing 0xF7.
  if (command == 0x40 && r.length >= 8) {
    WalkWriteFields(d, r.length, a);
  } else if (command == 0x44 && r.length == 12 && d[4] == 0x06 && d[5] == 0x01 && d[11] == 0xF7) {
    Locate(a, TimeCodeTick(c, d + 6));
  }
  return true;
}

constexpr int kPanelCommands[] = {5, 6, 4, 7, 8, 1, 3, 2, 9, 10, 10, 0};

bool HandlePanelButtons(const core::CoreMidiEvent& r, IInputActions& a) {
  static constexpr BYTE kPrefix[] = {0x43, 0x73, 0x01, 0x50, 0x15};
  if (!IsSysEx(r) || r.length < 8) return false;
  for (std::size_t i = 0; i < sizeof kPrefix; ++i)
    if (r.data[i] != kPrefix[i]) return false;
  const BYTE button = r.data[6];
  // Command 0 is a real entry (button 11), so -1 marks a button past the table. Such a button is
  // still claimed.
  const int command = button < std::size(kPanelCommands) ? kPanelCommands[button] : -1;
  if (command >= 0)
    a.Post(kPanelCommandMessage, static_cast<std::uintptr_t>(command), 0);
  return true;
}

bool HandleTimeCode(const core::CoreMidiEvent& r, const InputContext& c, IInputActions& a) {
  const BYTE status = core::StatusOf(r.message);
  const bool timeCodeSync = c.sync.syncSource == kSyncTimeCode;
  if (status == 0x10 || status == 0x11) {
    // Time-code statuses are claimed under other sync sources too, which keeps them from the later
    // stages.
    if (!timeCodeSync) return true;
    if (status == 0x11) {
      a.SignalTransport(kSignalStopFromTimeCode);
      return true;
    }
    // The core puts the locked time word in the length field.
    const DWORD w = r.length;
    // The hours byte is the highest: 0x61000A0F unpacks to hours byte 0x61, minute 0, second 10,
    // frame 15. The word has no sub-frames, hence the 0.
    const BYTE t[5] = {BYTE(w >> 24), BYTE(w >> 16), BYTE(w >> 8), BYTE(w), 0};
    a.SetStartPosition(TimeCodeTick(c, t));
    a.SignalTransport(kSignalPlayFromPosition);
    return true;
  }
  if (!IsSysEx(r) || r.length != 9 || r.data[0] != 0x7F || r.data[2] != 0x01 ||
      r.data[3] != 0x01)
    return false;
  if (r.port != static_cast<LONG>(c.sync.inputPort) || !timeCodeSync) return true;
  const BYTE t[5] = {r.data[4], r.data[5], r.data[6], r.data[7], 0};
  const std::int32_t tick = TimeCodeTick(c, t);
  // A playing song is stopped before it is moved to the new position.
  if (c.transportBits & song::kPlaying) a.SignalTransport(kSignalStop);
  Locate(a, tick);
  return true;
}

bool HandleControllerCommand(const core::CoreMidiEvent& r, const InputContext& c,
                             IInputActions& a) {
  const BYTE status = core::StatusOf(r.message);
  if ((status & 0xF0) != 0xB0 || r.port != c.remotePortIndex ||
      (status & 0x0F) != (c.remote.channel & 0x0F))
    return false;
  // Value and controller number share one key: controller 64 with value 127 gives 127 * 256 + 64 =
  // 32576. A command therefore needs the exact value, not just the controller.
  const std::int32_t key = core::Data2Of(r.message) * 256 + core::Data1Of(r.message);
  const std::size_t count = std::min<std::size_t>(c.remote.count, c.remote.assignments.size());
  for (std::size_t i = 0; i < count; ++i) {
    if (static_cast<std::uint16_t>(c.remote.assignments[i]) != key) continue;
    // With remote control off, the first entry still works; a match further down leaves the record
    // to be played. The first match decides when a key occurs twice.
    if (!c.remote.on && i != 0) return false;
    a.SetCommandIndex(static_cast<std::int32_t>(i));
    a.SignalTransport(kSignalInterfaceCommand);
    return true;
  }
  return false;
}

} // namespace

InputVerdict OfferToHandlers(const core::CoreMidiEvent& record, const InputContext& context,
                             IInputActions& actions) {
  // These four run ahead of the input filter, so it cannot suppress them. Controller commands come
  // after it, so a filtered controller triggers no command.
  if (HandleRealTime(record, context, actions) || HandleMachineControl(record, context, actions) ||
      HandlePanelButtons(record, actions) || HandleTimeCode(record, context, actions))
    return InputVerdict::Taken;
  if (song::CVelmoDoc::IsEventFiltered(record.message, context.inputFilter))
    return InputVerdict::Filtered;
  return HandleControllerCommand(record, context, actions) ? InputVerdict::Taken
                                                          : InputVerdict::Pass;
}

std::int64_t MtcToReferenceTime(std::uint8_t hoursByte, std::uint8_t minutesByte,
                                std::uint8_t secondsByte, std::uint8_t framesByte,
                                std::uint8_t subFramesByte) {
  static constexpr std::int64_t kRates[] = {24, 25, 30, 30};
  const std::int64_t hours = hoursByte & 0x1F;
  const int rateCode = (hoursByte >> 5) & 0x03;
  const std::int64_t minutes = minutesByte & 0x3F;
  const std::int64_t seconds = (secondsByte & 0x40) ? 0 : (secondsByte & 0x3F);
  std::int64_t time = ((hours * 60 + minutes) * 60 + seconds) * 10'000'000;
  std::int64_t frames = framesByte & 0x1F;
  const std::int64_t rate = kRates[rateCode];
  if (rateCode == 2 && minutes % 10 != 0) {
    if (frames < 2) return time;
    frames -= 2;
  }
  // Multiplying before dividing avoids rounding the frame length. Hours byte 0x61 (hour 1, rate
  // code 3) with frame 15 gives 36,000,000,000 + 15 * 10,000,000 / 30 = 36,005,000,000.
  time += frames * 10'000'000 / rate;
  if (!(framesByte & 0x20)) time += std::int64_t(subFramesByte & 0x1F) * 100'000 / rate;
  return time;
}

} // namespace hostmidi
