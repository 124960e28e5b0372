/*
 * Turns note, pedal and all-notes-off events for one part into operations on its voices. A note-on
 * bends the velocity, matches elements, allocates up to two voices, starts and links them, then
 * sends the collected key-on bits to the chip. A note-off walks the part's note list and either
 * releases a chain or marks it as held by a pedal. On each voice keyHeld, heldBySustain and
 * sostenuto record what still holds it, and the part's heldCount must drop whenever keyHeld is
 * cleared. VoiceNoteOff does not do that bookkeeping, so its callers here do.
 */
#include <algorithm>

#include "synth/engine/ChipPort.h"
#include "synth/engine/ToneGeneratorEngine.h"

// Note on and off for poly, mono and drum parts, the pedals, all notes off and the
// voice-level release operations.
namespace synth {

using namespace voicedata;

// Depth scales the velocity and offset shifts it by two per step from the centre 64. With depth
// 32, offset 80 and velocity 100 the result is 50 + 160 - 128 = 82. The clamp keeps a curved
// velocity from reaching 0 or passing 127.
int ToneGeneratorEngine::CurveVelocity(const PartRecord& p, int velocity) const {
  const int depth = p.image[pp::kVelDepth], offset = p.image[pp::kVelOffset];
  if (depth == 64 && offset == 64) return velocity;
  return std::clamp(depth * velocity / 64 + 2 * offset - 128, 1, 127);
}

void ToneGeneratorEngine::NoteOn(PartRecord& p, int key, int velocity) {
  if (p.Drum()) {
    DrumNoteOn(p, key, velocity);
  } else if (p.Mono()) {
    MonoNoteOn(p, key, velocity, false);
  } else {
    PolyNoteOn(p, key, velocity);
  }
}

void ToneGeneratorEngine::NoteOff(PartRecord& p, int key) {
  if (!p.Rx(rx::kNotes)) return;
  // The drum test comes first, as in NoteOn, so a drum part whose mono setting is on still takes
  // the poly path.
  if (!p.Drum() && p.Mono()) {
    MonoNoteOff(p, key);
  } else {
    PolyNoteOff(p, key);
  }
}

// Releases the first sounding chain that matches, then stops. A nonzero group matches on
// alternateGroup and ignores the key; group 0 matches on the key.
void ToneGeneratorEngine::ReleaseSameChain(PartRecord& p, int key, int group) {
  for (int v = p.noteHead; v != kNoVoice; v = m_voices[v].nextNote) {
    const EngineVoice& voice = m_voices[v];
    if (!voice.sounding) continue;
    if (group != 0 ? voice.alternateGroup == group : voice.key == key) {
      int c = v;
      for (int i = 0; i < 2 && c != 255; ++i) {
        // The link is read before the release calls, so the walk does not depend on what they
        // leave in the voice.
        const int next = m_voices[c].nextInChain;
        ReleaseAtRate90(c);
        ReleaseVoice(c);
        // A chain may be a ring, so arriving back at the starting voice ends the walk just as 255
        // does.
        if (next == v) break;
        c = next;
      }
      return;
    }
  }
}

void ToneGeneratorEngine::PolyNoteOn(PartRecord& p, int key, int velocity) {
  NoteContext n;
  n.key = key;
  int sourceChain = -1;
  // A portamento control key takes priority over the portamento switch. The glide starts from that
  // key even if no voice sounds there; sourceChain then stays -1 and nothing is taken over.
  if (p.portaFromControl) {
    for (int v = p.noteHead; v != kNoVoice; v = m_voices[v].nextNote) {
      if (m_voices[v].sounding && m_voices[v].key == p.portaControlKey) {
        sourceChain = v;
        break;
      }
    }
    n.glide = true;
    n.glideFrom = p.portaControlKey;
  } else if (p.image[pp::kPortaSwitch] != 0) {
    n.glide = true;
    n.glideFrom = p.lastKey;
  }
  // With a control key, legato holds if the switch is off or a sounding source was found. With the
  // switch on and no source, the note glides but starts as a fresh one.
  n.legato = p.portaFromControl && (p.image[pp::kPortaSwitch] == 0 || sourceChain >= 0);
  n.velocity = CurveVelocity(p, velocity);
  const uint8_t* elements[2];
  const int count = MatchElements(p.voice, key, n.velocity, false, elements);
  // Leaving here releases and allocates nothing, and portaFromControl stays set for a later note.
  if (count == 0) return;
  if (sourceChain >= 0) {
    n.previousVoice = sourceChain;
    ReleaseAtRate90(sourceChain);
    if (m_voices[sourceChain].nextInChain != sourceChain && m_voices[sourceChain].nextInChain != 255) {
      ReleaseAtRate90(m_voices[sourceChain].nextInChain);
    }
  }
  if (p.image[pp::kSameKey] == 0) ReleaseSameChain(p, key, 0);
  uint8_t voices[2];
  if (!AllocateVoices(p, count, voices)) return;
  // A repeated key inherits the sostenuto hold of an earlier voice on that key, so both last until
  // the pedal rises.
  bool sostenutoHeld = false;
  if (p.sostenuto) {
    for (int v = p.noteHead; v != kNoVoice; v = m_voices[v].nextNote) {
      if (m_voices[v].keyHeld && m_voices[v].key == key && m_voices[v].sostenuto == 1) sostenutoHeld = true;
    }
  }
  p.lastNoteVoices = {kNoVoice, kNoVoice};
  for (int i = 0; i < count; ++i) {
    EngineVoice& v = m_voices[voices[i]];
    v.kind = 0;
    v.drumNote = v.drumRecord = nullptr;
    // 128 marks poly and drum voices and 0 mono ones. SustainPedal uses this to pick the released
    // voices that a late pedal may still affect.
    v.polyMark = 128;
    v.sostenuto = sostenutoHeld ? 1 : 0;
    StartElementVoice(voices[i], p, elements[i], n);
    p.lastNoteVoices[i] = voices[i];
  }
  LinkChain(voices, count);
  p.lastKey = key;
  p.portaFromControl = false;
  p.programAtNote = p.program;
  // The masks go out after every element is set up, so two voices in the same bank start with one
  // chip write.
  WriteKeyOnMasks();
}

// legato is true when MonoNoteOff falls back to a key still held. The velocity is then
// p.lastVelocity, already curved, so it is not curved again, and the elements' velocity ranges are
// skipped.
void ToneGeneratorEngine::MonoNoteOn(PartRecord& p, int key, int velocity, bool legato) {
  NoteContext n;
  n.key = key;
  n.legato = legato;
  int sounding = -1;
  // monoVoices can name a voice that has since gone to another part, so the owner is checked as
  // well as the sounding flag.
  if (p.monoVoices[0] != kNoVoice && m_voices[p.monoVoices[0]].sounding &&
      m_voices[p.monoVoices[0]].part == PartIndex(p)) {
    sounding = p.monoVoices[0];
  }
  if (p.portaFromControl) {
    n.glide = true;
    n.glideFrom = p.portaControlKey;
  } else if (p.image[pp::kPortaSwitch] != 0) {
    n.glide = true;
    n.glideFrom = sounding >= 0 ? m_voices[sounding].key : p.lastKey;
  }
  n.velocity = legato ? velocity : CurveVelocity(p, velocity);
  const uint8_t* elements[2];
  const int count = MatchElements(p.voice, key, n.velocity, legato, elements);
  if (count == 0) return;
  if (sounding >= 0) {
    n.previousVoice = sounding;
    n.legato = n.legato || p.monoSounding;
    // The old voices give up keyHeld here because the new ones take over the note; heldCount must
    // follow or it would count the part's keys twice.
    for (uint8_t mv : p.monoVoices) {
      if (mv == kNoVoice || m_voices[mv].part != PartIndex(p) || !m_voices[mv].sounding) continue;
      ReleaseAtRate90(mv);
      if (m_voices[mv].keyHeld) --p.heldCount;
      m_voices[mv].keyHeld = false;
    }
  }
  // With no key on the stack, the previous note may still be fading. Its voices are moved to rate
  // 90 before the new note starts.
  if (p.monoCount == 0) {
    for (uint8_t lv : p.lastNoteVoices) {
      if (lv != kNoVoice && m_voices[lv].sounding && !m_voices[lv].keyHeld &&
          m_voices[lv].part == PartIndex(p)) {
        ReleaseAtRate90(lv);
      }
    }
  }
  uint8_t voices[2];
  if (!AllocateVoices(p, count, voices)) return;
  // The key goes on top of the held-key stack (a full stack loses its lowest key).
  auto end = p.monoStack.begin() + p.monoCount;
  // A key may be on the stack only once, since MonoNoteOff removes a single entry. Pressing 60
  // again with 60, 64, 67 held gives 64, 67, 60.
  auto found = std::find(p.monoStack.begin(), end, static_cast<uint8_t>(key));
  if (found != end) {
    std::copy(found + 1, end, found);
    --p.monoCount;
  }
  if (p.monoCount == 8) {
    std::copy(p.monoStack.begin() + 1, p.monoStack.end(), p.monoStack.begin());
    --p.monoCount;
  }
  p.monoStack[p.monoCount++] = static_cast<uint8_t>(key);
  // Both slots are cleared first, so a one-element note does not keep the second voice of an
  // earlier two-element note.
  p.monoVoices = {kNoVoice, kNoVoice};
  for (int i = 0; i < count; ++i) {
    EngineVoice& v = m_voices[voices[i]];
    v.kind = 0;
    v.drumNote = v.drumRecord = nullptr;
    v.polyMark = 0;
    // Bit 2 of monoState says sostenuto captured the mono note, and each later note of the phrase
    // inherits it. Bit 1 is the sustain counterpart.
    v.sostenuto = (p.monoState & 2) != 0 ? 1 : 0;
    StartElementVoice(voices[i], p, elements[i], n);
    p.monoVoices[i] = voices[i];
    p.lastNoteVoices[i] = voices[i];
  }
  LinkChain(voices, count);
  p.monoSounding = true;
  p.lastKey = key;
  p.lastVelocity = n.velocity;
  p.portaFromControl = false;
  p.programAtNote = p.program;
  WriteKeyOnMasks();
}

void ToneGeneratorEngine::MonoNoteOff(PartRecord& p, int key) {
  auto end = p.monoStack.begin() + p.monoCount;
  auto found = std::find(p.monoStack.begin(), end, static_cast<uint8_t>(key));
  if (found == end) return;
  // The top of the stack is the key that sounds. Letting go of any other held key only takes it
  // off the stack.
  const bool wasSounding = found == end - 1;
  std::copy(found + 1, end, found);
  --p.monoCount;
  if (p.monoCount > 0) {
    if (!wasSounding) return;
    bool stillSounds = false;
    for (uint8_t mv : p.monoVoices) {
      if (mv != kNoVoice && m_voices[mv].sounding && m_voices[mv].part == PartIndex(p)) stillSounds = true;
    }
    if (p.image[pp::kPortaSwitch] != 0 && !stillSounds) return;
    // Falls back to the highest held key, not the latest. With 60, 67, 62 stacked and 62 let go,
    // 67 sounds next.
    const int next = *std::max_element(p.monoStack.begin(), p.monoStack.begin() + p.monoCount);
    // The key is pushed on top again by the note-on.
    auto at = std::find(p.monoStack.begin(), p.monoStack.begin() + p.monoCount, static_cast<uint8_t>(next));
    std::copy(at + 1, p.monoStack.begin() + p.monoCount, at);
    --p.monoCount;
    MonoNoteOn(p, next, p.lastVelocity, true);
    return;
  }
  for (uint8_t mv : p.monoVoices) {
    if (mv == kNoVoice || m_voices[mv].part != PartIndex(p)) continue;
    EngineVoice& v = m_voices[mv];
    // The last key is up but sustain holds the voices, so keyHeld stays true and SustainPedal
    // finishes the release later.
    if (p.sustain) {
      v.heldBySustain = true;
      if (v.sostenuto == 1) v.sostenuto = 3;
      p.monoState |= 1;
    } else {
      VoiceNoteOff(mv);
      if (v.keyHeld) --p.heldCount;
      v.keyHeld = false;
      p.monoState &= static_cast<uint8_t>(~2);
    }
  }
}

// Handles one chain per note-off. Chains whose key-up is already recorded are passed over, so if
// key 60 is struck twice under sustain, the first note-off marks one chain and the second marks
// the other.
void ToneGeneratorEngine::PolyNoteOff(PartRecord& p, int key) {
  for (int v = p.noteHead; v != kNoVoice; v = m_voices[v].nextNote) {
    EngineVoice& voice = m_voices[v];
    if (!voice.keyHeld || voice.key != key) continue;
    if (voice.kind != 0 && !voice.receiveNoteOff) continue;
    if (p.sustain) {
      if (voice.sostenuto == 1 || (!voice.heldBySustain && voice.sostenuto != 3)) {
        int c = v;
        for (int i = 0; i < 2 && c != 255; ++i) {
          m_voices[c].heldBySustain = true;
          // Sostenuto 1 means captured with the key down, 3 means captured with the key already
          // up. Only 3 makes SostenutoPedal end the voice when the pedal rises.
          if (m_voices[c].sostenuto == 1) m_voices[c].sostenuto = 3;
          c = m_voices[c].nextInChain;
          if (c == v) break;
        }
        return;
      }
      continue;
    }
    if (voice.sostenuto == 3) continue;
    int c = v;
    for (int i = 0; i < 2 && c != 255; ++i) {
      EngineVoice& cv = m_voices[c];
      const int next = cv.nextInChain;
      if (cv.sostenuto != 0) {
        cv.sostenuto = 3;
      } else {
        VoiceNoteOff(c);
        if (cv.keyHeld) --p.heldCount;
        cv.keyHeld = false;
      }
      if (next == v) break;
      c = next;
    }
    return;
  }
}

void ToneGeneratorEngine::DrumNoteOn(PartRecord& p, int key, int velocity) {
  NoteContext n;
  n.key = key;
  n.velocity = CurveVelocity(p, velocity);
  const uint8_t* instrument = nullptr;
  const uint8_t* noteRecord = nullptr;
  const int kind = DrumNote(p, key, instrument, noteRecord);
  if (kind == 0) return;
  // The group, key-assign and receive flags come from the instrument itself for mode 1 parts in
  // system mode 1, otherwise from the note record chosen by DrumNote.
  const uint8_t* source = m_systemMode == 1 && p.Mode() == 1 ? instrument : noteRecord;
  const int group = source[3];
  const bool receiveOff = source[9] != 0;
  const bool receiveOn = source[10] != 0;
  // A part setting of 2 hands the choice to the note's own byte 8; other settings override it.
  const int keyAssign = p.image[pp::kSameKey] == 2 ? source[8] : p.image[pp::kSameKey];
  if (!receiveOn) return;
  const uint8_t* elements[2];
  int count = 1;
  if (kind == 2) {
    const auto index = static_cast<int16_t>(Le16(instrument + drum::kElementIndex));
    count = MatchElements(m_table->DrumElementVoice(index), key, n.velocity, false, elements);
    if (count == 0) {
      // A hit that matches no element still silences its group, though it starts no voice itself.
      if (group != 0) ReleaseSameChain(p, key, group);
      return;
    }
  }
  // The group wins over key assign: if keys 42 and 46 both carry group 1, striking 42 ends a
  // sounding 46.
  if (group != 0) {
    ReleaseSameChain(p, key, group);
  } else if (keyAssign == 0) {
    ReleaseSameChain(p, key, 0);
  }
  uint8_t voices[2];
  if (!AllocateVoices(p, count, voices)) return;
  for (int i = 0; i < count; ++i) {
    EngineVoice& v = m_voices[voices[i]];
    v.kind = static_cast<uint8_t>(kind);
    v.drumRecord = instrument;
    v.drumNote = noteRecord;
    v.alternateGroup = static_cast<uint8_t>(group);
    v.receiveNoteOff = receiveOff;
    v.polyMark = 128;
    if (kind == 1) {
      StartDrumVoice(voices[i], p, n);
    } else {
      StartElementVoice(voices[i], p, elements[i], n);
    }
  }
  LinkChain(voices, count);
  p.lastKey = key;
  WriteKeyOnMasks();
}

void ToneGeneratorEngine::SustainPedal(PartRecord& p, bool down) {
  if (down) {
    p.sustain = true;
    for (int v = p.noteHead; v != kNoVoice; v = m_voices[v].nextNote) {
      EngineVoice& voice = m_voices[v];
      // Applies to voices already let go but still sounding. The rate is only ever lowered:
      // release 50 with decay2Rate 20 becomes 20, while release 15 stays.
      if (voice.polyMark == 128 && !voice.keyHeld && voice.sounding && voice.delayCounter <= 0 &&
          voice.decay2Rate < voice.releaseRate) {
        voice.releaseRate = voice.decay2Rate;
      }
    }
    return;
  }
  for (int v = p.noteHead; v != kNoVoice; v = m_voices[v].nextNote) {
    EngineVoice& voice = m_voices[v];
    // Voices that sostenuto holds survive the sustain pedal's rise; they lose only the sustain
    // flag and wait for the other pedal.
    if (voice.heldBySustain && voice.sostenuto != 1 && voice.sostenuto != 3) {
      VoiceNoteOff(v);
      if (voice.keyHeld) --p.heldCount;
      voice.keyHeld = false;
    }
    voice.heldBySustain = false;
  }
  p.sustain = false;
  if (!p.Mono()) {
    p.monoState = 0;
    p.monoSounding = false;
  } else {
    p.monoState &= static_cast<uint8_t>(~1);
  }
}

void ToneGeneratorEngine::SostenutoPedal(PartRecord& p, bool down) {
  if (down) {
    p.sostenuto = true;
    for (int v = p.noteHead; v != kNoVoice; v = m_voices[v].nextNote) {
      EngineVoice& voice = m_voices[v];
      // keyHeld stays true while sustain alone holds a voice, so heldBySustain must be tested too,
      // or notes with their key up would be captured.
      if (voice.keyHeld && !voice.heldBySustain) {
        voice.sostenuto = 1;
        if (p.Mono()) p.monoState |= 2;
      }
    }
    return;
  }
  p.sostenuto = false;
  for (int v = p.noteHead; v != kNoVoice; v = m_voices[v].nextNote) {
    EngineVoice& voice = m_voices[v];
    if (voice.keyHeld && voice.sostenuto == 3) {
      // If sustain is still down it takes the note over instead of letting it end.
      if (p.sustain) {
        voice.heldBySustain = true;
      } else {
        VoiceNoteOff(v);
        --p.heldCount;
        voice.keyHeld = false;
      }
    }
    voice.sostenuto = 0;
  }
  if (p.Mono()) p.monoState &= static_cast<uint8_t>(~2);
}

// Acts like a note-off for every held voice, so both pedals still delay the release.
void ToneGeneratorEngine::AllNotesOff(PartRecord& p) {
  for (int v = p.noteHead; v != kNoVoice; v = m_voices[v].nextNote) {
    EngineVoice& voice = m_voices[v];
    if (!voice.keyHeld) continue;
    if (p.sustain) {
      voice.heldBySustain = true;
      if (voice.sostenuto == 1) voice.sostenuto = 3;
    } else if (voice.sostenuto != 0) {
      voice.sostenuto = 3;
    } else {
      NoteOffIfAllowed(v);
    }
  }
  if (!p.sustain) p.monoSounding = false;
  p.portaFromControl = false;
}

// Stops the part's sounding voices whatever the pedals hold, and forgets the mono stack so that no
// later note-off falls back to an old key.
void ToneGeneratorEngine::DampPart(PartRecord& p) {
  for (int v = p.noteHead; v != kNoVoice; v = m_voices[v].nextNote) {
    EngineVoice& voice = m_voices[v];
    if (!voice.sounding) continue;
    if (voice.keyHeld) --p.heldCount;
    voice.keyHeld = false;
    Damp(v);
  }
  p.monoState = 0;
  p.monoCount = 0;
  p.monoSounding = false;
  p.lastKey = 60;
}

void ToneGeneratorEngine::KeyOn(int voice) {
  EngineVoice& v = m_voices[voice];
  v.keyOnPending = true;
  // Voice 70 lands in bank 2, bit 6. Nothing reaches the chip until WriteKeyOnMasks runs.
  m_keyOnMasks[voice / 32] |= 1u << (voice % 32);
}

void ToneGeneratorEngine::WriteKeyOnMasks() {
  for (int bank = 0; bank < 4; ++bank) {
    if (m_keyOnMasks[bank] == 0) continue;
    m_chip.Write(BankAddress(8, static_cast<uint32_t>(bank)), m_keyOnMasks[bank]);
    m_keyOnMasks[bank] = 0;
  }
}

void ToneGeneratorEngine::VoiceNoteOff(int voice) {
  EngineVoice& v = m_voices[voice];
  v.noteOffLoudness = v.loudness;
  // A voice still in its start delay has nothing to release, so its start is cancelled and no
  // release is written.
  if (v.delayCounter > 0) {
    CancelDelayed(voice);
    v.state = vs::kDelayCancelled;
    return;
  }
  v.keyOnPending = false;
  WriteRelease(voice, v.releaseRate + 128, 255);
  v.state = vs::kReleaseRequested;
  // Kind 1 voices skip the envelope release, and the part check keeps the index within the sixteen
  // parts.
  if (v.kind != 1 && v.part <= 15) ReleaseEnvelopes(v, m_parts[v.part]);
}

void ToneGeneratorEngine::ReleaseAtRate90(int voice) {
  // The rate must be stored first, since VoiceNoteOff builds the chip value from it: 90 + 128 =
  // 218.
  m_voices[voice].releaseRate = 90;
  VoiceNoteOff(voice);
}

void ToneGeneratorEngine::Damp(int voice) {
  EngineVoice& v = m_voices[voice];
  if (v.delayCounter > 0) {
    CancelDelayed(voice);
    v.state = vs::kDelayCancelled;
  } else {
    v.keyOnPending = false;
    WriteRelease(voice, 254, 255);
    // Voices in any other state keep it, so one already past these stages is not set back to
    // release requested.
    if (v.state == vs::kSounding || v.state == vs::kReleasedInDecay1 || v.state == vs::kDecay2) {
      v.state = vs::kReleaseRequested;
    }
  }
  v.portaCurrent = v.portaTarget = 0;
  v.releaseRate = 62;
}

void ToneGeneratorEngine::Cut(int voice) {
  VoiceNoteOff(voice);
  WriteRelease(voice, 254, 255);
  EngineVoice& v = m_voices[voice];
  v.portaCurrent = v.portaTarget = 0;
  v.loudness = 0;
  // Must follow VoiceNoteOff, which sets a state of its own. The voice is not unlinked from its
  // part's note list here.
  v.state = vs::kFree;
  v.releaseRate = 62;
}

// Drum voices that ignore note-off are left running with keyHeld intact; for others heldCount is
// settled before the release.
void ToneGeneratorEngine::NoteOffIfAllowed(int voice) {
  EngineVoice& v = m_voices[voice];
  if (v.kind != 0 && !v.receiveNoteOff) return;
  if (v.keyHeld && v.part <= 15) --m_parts[v.part].heldCount;
  v.keyHeld = false;
  VoiceNoteOff(voice);
}

}  // namespace synth
