#pragma once
// Conversion between MIDI bytes and ALSA sequencer events, with the library's MIDI event
// parser (no sequencer device needed).

#include "platform/com/WinTypes.h"

#include <alsa/asoundlib.h>

#include <cstddef>

namespace midi {

class AlsaEventCodec {
 public:
  AlsaEventCodec();
  ~AlsaEventCodec();
  AlsaEventCodec(const AlsaEventCodec&) = delete;
  AlsaEventCodec& operator=(const AlsaEventCodec&) = delete;

  /// False when the library's parser could not be made.
  bool Valid() const { return m_encoder != nullptr && m_decoder != nullptr; }
  /// Fills `event` with the complete short message in `bytes` (its routing left unset);
  /// false when the bytes are not one complete message.
  bool Encode(const BYTE* bytes, std::size_t length, snd_seq_event_t& event);
  /// Fills `event` with a system-exclusive event pointing at `bytes` (which must outlive it).
  static void EncodeSysEx(const BYTE* bytes, std::size_t length, snd_seq_event_t& event);
  /// The MIDI bytes of `event` written to `out` (`capacity` bytes): their count, 0 for an
  /// event without MIDI bytes or one that does not fit.
  std::size_t Decode(const snd_seq_event_t& event, BYTE* out, std::size_t capacity);

 private:
  snd_midi_event_t* m_encoder = nullptr;
  snd_midi_event_t* m_decoder = nullptr;
};

} // namespace midi
