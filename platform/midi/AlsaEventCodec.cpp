/*
 * Converts between MIDI bytes and ALSA sequencer events. Short messages go through two library
 * parsers, one per direction, each reset before use so that no call depends on an earlier one.
 * System-exclusive data bypasses the parsers: it is referenced when encoding and copied when
 * decoding.
 */
#include "platform/midi/AlsaEventCodec.h"

#include <cstring>

namespace midi {

AlsaEventCodec::AlsaEventCodec() {
  // A parser that cannot be made stays null, which Valid reports and the other methods check.
  if (snd_midi_event_new(16, &m_encoder) < 0) m_encoder = nullptr;
  if (snd_midi_event_new(16, &m_decoder) < 0) m_decoder = nullptr;
  // Every decoded message carries its status byte (no running status).
  if (m_decoder) snd_midi_event_no_status(m_decoder, 1);
}

AlsaEventCodec::~AlsaEventCodec() {
  if (m_encoder) snd_midi_event_free(m_encoder);
  if (m_decoder) snd_midi_event_free(m_decoder);
}

bool AlsaEventCodec::Encode(const BYTE* bytes, std::size_t length, snd_seq_event_t& event) {
  if (!m_encoder || length == 0) return false;
  snd_midi_event_reset_encode(m_encoder);
  snd_seq_ev_clear(&event);
  const long used = snd_midi_event_encode(m_encoder, bytes, static_cast<long>(length), &event);
  // Both tests are needed. 90 3C uses its 2 bytes but completes no event, while two 3-byte
  // messages in a row stop after 3 of 6 bytes.
  return used == static_cast<long>(length) && event.type != SND_SEQ_EVENT_NONE;
}

void AlsaEventCodec::EncodeSysEx(const BYTE* bytes, std::size_t length, snd_seq_event_t& event) {
  snd_seq_ev_clear(&event);
  snd_seq_ev_set_sysex(&event, static_cast<unsigned>(length), const_cast<BYTE*>(bytes));
}

std::size_t AlsaEventCodec::Decode(const snd_seq_event_t& event, BYTE* out, std::size_t capacity) {
  if (event.type == SND_SEQ_EVENT_SYSEX) {
    const std::size_t length = event.data.ext.len;
    // A message that does not fit is dropped whole instead of being cut short.
    if (length > capacity) return 0;
    std::memcpy(out, event.data.ext.ptr, length);
    return length;
  }
  if (!m_decoder) return 0;
  snd_midi_event_reset_decode(m_decoder);
  const long length = snd_midi_event_decode(m_decoder, out, static_cast<long>(capacity), &event);
  // The library reports an event without MIDI bytes, or a lack of room, as a negative number; both
  // become 0.
  return length > 0 ? static_cast<std::size_t>(length) : 0;
}

} // namespace midi
