#pragma once
// The remote-control side of MIDI input: each received record is offered in a fixed order to
// the real-time, machine-control, panel-button, time-code, input-filter and controller-command
// handlers. Handlers never run a transport action: they hand values to the transport thread and
// signal it, or post a message to the main window, through IInputActions.

#include "core/CoreRecords.h"
#include "engine/midi/RecordReadyBitmap.h"
#include "song/InputSettings.h"
#include "song/PlayerSettings.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace hostmidi {

/// Transport-thread commands the handlers signal.
enum TransportSignal : std::uint32_t {
  kSignalStop = 1,
  kSignalLocate = 3,
  kSignalPlay = 4,
  kSignalRecordStart = 5,
  kSignalPlayFromPosition = 6,
  kSignalPause = 7,
  kSignalResumeRecording = 8,
  kSignalStopFromTimeCode = 9,
  kSignalInterfaceCommand = 11,
};

/// Window messages posted: 1255 transport and input events, 1581 panel transport commands.
inline constexpr std::uint32_t kInputEventMessage = 1255;
inline constexpr std::uint32_t kPanelCommandMessage = 1581;
inline constexpr std::uintptr_t kInputCodeTransportBits = 2;
inline constexpr std::uintptr_t kInputCodeRecordReady = 6;

class IInputActions {
 public:
  virtual ~IInputActions() = default;
  virtual void SignalTransport(std::uint32_t command) = 0;
  virtual void SetLocateTarget(std::int32_t tick) = 0;
  virtual void SetStartPosition(std::int32_t tick) = 0;
  virtual void SetCommandIndex(std::int32_t index) = 0;
  virtual void Post(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) = 0;
  /// Queues a machine-control track record-ready bitmap (then posts 1255 code 6).
  virtual void QueueRecordReady(std::vector<std::uint8_t> bitmap) = 0;
};

/// What the handlers read of the song.
struct InputContext {
  song::SyncSettings sync;
  /// The remote-control table, with the core's index of the remote input port.
  song::RemoteTable remote;
  LONG remotePortIndex = -1;
  std::uint32_t inputFilter = 0;
  std::uint32_t transportBits = 0;
  std::int32_t playPosition = 0;
  /// The song's end tick, asked only by a machine-control fast forward.
  std::function<std::int32_t()> songEndTick;
  /// Reference time (100 ns) to song tick through the tempo map.
  std::function<std::int32_t(std::int64_t)> refTimeToTick;
};

enum class InputVerdict { Taken, Filtered, Pass };

/// Offers one input record to the handlers in order.
InputVerdict OfferToHandlers(const core::CoreMidiEvent& record, const InputContext& context,
                             IInputActions& actions);

/// Time code (hours byte with its rate code in bits 5-6, minutes, seconds, frames,
/// sub-frames) to 100-ns units.
std::int64_t MtcToReferenceTime(std::uint8_t hours, std::uint8_t minutes, std::uint8_t seconds,
                                std::uint8_t frames, std::uint8_t subFrames);


} // namespace hostmidi
