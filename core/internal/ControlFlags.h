#pragma once
// The timebase's control flag bits.

#include "platform/com/WinTypes.h"

namespace core::control {

inline constexpr DWORD kArmedStart = 1u << 0;        // start goes to armed, not running
inline constexpr DWORD kRelease = 1u << 2;           // a locked external start may proceed
inline constexpr DWORD kStopAtClock = 1u << 3;       // stop at the next MIDI clock boundary
inline constexpr DWORD kStartedByStart = 1u << 8;    // MIDI clock input: Start received
inline constexpr DWORD kStartedByContinue = 1u << 9; // MIDI clock input: Continue received
inline constexpr DWORD kStopReceived = 1u << 10;     // MIDI clock input: Stop received
inline constexpr DWORD kClocksArrived = 1u << 11;    // clocks arrived since the last tick
inline constexpr DWORD kHoldBoundary = 1u << 12;     // holding at a clock boundary
inline constexpr DWORD kQuarterFrames = 1u << 16;    // quarter frames arrived
inline constexpr DWORD kFullTime = 1u << 17;         // a full time code arrived
inline constexpr DWORD kHoldTarget = 1u << 18;       // holding at the time code target
inline constexpr DWORD kTimeCodeStarted = 1u << 20;
inline constexpr DWORD kTimeCodeLost = 1u << 21;
inline constexpr DWORD kAudioReport = 1u << 24;      // an audio position report waits
inline constexpr DWORD kAudioCorrecting = 1u << 25;  // the audio rate correction is active

/// The flags after a reset or a stop.
inline constexpr DWORD kReset = kStopReceived;

} // namespace core::control
