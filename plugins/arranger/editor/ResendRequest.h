#pragma once
// ResendRequest: what the style playback must send again on the accompaniment channels — the
// channels, the kinds of event (control and program changes, system-exclusive data) and the
// controller numbers. The UI thread asks for it when a track takes an accompaniment channel or
// its switches change; the transport thread takes it at the next event window and clears it.
// The UI thread holds the lock only to set the fixed-size words; the transport thread only
// tries it and, while the UI holds it, leaves the request for the next window, so it never
// waits and nothing is allocated.

#include "player/PlayerContract.h"

#include <array>
#include <cstdint>
#include <mutex>

namespace arranger {

/// Event kinds of a full re-send: control and program changes and both system-exclusive kinds.
inline constexpr DWORD kFullResendKinds = 0x00030300;

struct ResendState {
  std::array<int, 16> channels{};      ///< 1: re-send on the channel
  DWORD kinds = 0;                     ///< event-kind bits to re-send
  std::array<BYTE, 128> controllers{}; ///< 1: re-send the controller

  /// Everything on every channel.
  static ResendState Full();
};

class ResendRequest {
 public:
  /// Sets the channel's word to `value`, adds `kinds` and marks every controller whose flag is
  /// non-zero (`controllers` may be null). A channel of 16 or more changes nothing. [any thread]
  void Request(DWORD channel, int value, DWORD kinds, const BYTE* controllers);
  /// Everything on every channel. [any thread]
  void RequestFull();
  /// True while some channel word is set. [any thread]
  bool IsPending() const;
  /// The request as it stands into `taken`, cleared in the same step; false, and `taken`
  /// unchanged, when nothing is pending or another thread is changing the request right now
  /// (it then stays for the next call). Never waits. [transport thread]
  bool TryTake(ResendState& taken);

 private:
  mutable std::mutex m_lock;
  ResendState m_state;
};

} // namespace arranger
