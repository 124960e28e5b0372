/*
 * Hands out voices from a ring of free ones and takes them back, keeping each part's note list and
 * counts in step. AllocateVoices pops what it needs, first letting StealVoices silence chains
 * ranked by ChainLoudness when the ring runs short. Voices come back through ReleaseVoice, which
 * KillChain calls along a chain. SetPolyphony lowers the limit by holding free voices outside the
 * ring, so the ring, m_freeCount, m_limit and m_withheld must change together.
 */
#include <algorithm>

#include "synth/engine/ToneGeneratorEngine.h"

// The free-voice ring, the polyphony limit, voice allocation and the choice of voices to steal.
namespace synth {

void ToneGeneratorEngine::PushFree(int voice) {
  m_ring[m_writePos] = static_cast<uint8_t>(voice);
  m_writePos = (m_writePos + 1) % 128;
  ++m_freeCount;
}

// The caller must make sure that m_freeCount is above zero. Voices leave in the order they were
// freed, so the one freed longest ago is reused first.
int ToneGeneratorEngine::PopFree() {
  const int voice = m_ring[m_readPos];
  m_readPos = (m_readPos + 1) % 128;
  --m_freeCount;
  return voice;
}

void ToneGeneratorEngine::AppendNote(PartRecord& p, int voice) {
  EngineVoice& v = m_voices[voice];
  v.prevNote = p.noteTail;
  v.nextNote = kNoVoice;
  if (p.noteTail != kNoVoice) {
    m_voices[p.noteTail].nextNote = static_cast<uint8_t>(voice);
  } else {
    p.noteHead = static_cast<uint8_t>(voice);
  }
  p.noteTail = static_cast<uint8_t>(voice);
}

void ToneGeneratorEngine::UnlinkNote(int voice) {
  EngineVoice& v = m_voices[voice];
  if (v.part > 15) return;
  PartRecord& p = m_parts[v.part];
  // Head and tail move only when they name this voice, so unlinking a voice that is on no list
  // leaves the part's list intact.
  if (v.prevNote != kNoVoice) {
    m_voices[v.prevNote].nextNote = v.nextNote;
  } else if (p.noteHead == voice) {
    p.noteHead = v.nextNote;
  }
  if (v.nextNote != kNoVoice) {
    m_voices[v.nextNote].prevNote = v.prevNote;
  } else if (p.noteTail == voice) {
    p.noteTail = v.prevNote;
  }
  v.prevNote = v.nextNote = kNoVoice;
}

bool ToneGeneratorEngine::AllocateVoices(PartRecord& p, int n, uint8_t* out) {
  // On failure nothing is popped, but chains already stolen stay free in the ring.
  if (m_freeCount < n && !StealVoices(PartIndex(p), n - m_freeCount)) return false;
  for (int i = 0; i < n; ++i) {
    const int voice = PopFree();
    WriteRelease(voice, 254, 255);
    EngineVoice& v = m_voices[voice];
    v.part = static_cast<uint8_t>(PartIndex(p));
    AppendNote(p, voice);
    out[i] = static_cast<uint8_t>(voice);
  }
  return true;
}

int ToneGeneratorEngine::ChainLoudness(int voice) {
  int loudness = 0;
  int v = voice;
  for (int i = 0; i < 2 && v != 255; ++i) {
    loudness = std::max(loudness, m_voices[v].sounding && m_voices[v].state != vs::kSounding
                                      ? m_voices[v].releaseLevel
                                      : m_voices[v].loudness);
    v = m_voices[v].nextInChain;
    if (v == voice) break;
  }
  return loudness;
}

bool ToneGeneratorEngine::StealVoices(int requestingPart, int needed) {
  while (needed > 0) {
    int chosen = -1;
    int victim = -1;
    // Parts over their reserve, highest first; one with released voices gives its quietest
    // released chain at once.
    for (int part = 15; part >= 0 && victim < 0; --part) {
      const PartRecord& p = m_parts[part];
      if (p.soundingCount <= p.image[pp::kReserve]) continue;
      // Remembers the highest part over its reserve, the fallback when no such part has a released
      // voice.
      if (chosen < 0) chosen = part;
      // More sounding than held voices means at least one rings on after its key was let go.
      if (p.soundingCount > p.heldCount) {
        int best = 1 << 30;
        for (int v = p.noteHead; v != kNoVoice; v = m_voices[v].nextNote) {
          if (m_voices[v].keyHeld || !m_voices[v].sounding) continue;
          const int l = ChainLoudness(v);
          if (l < best) {
            best = l;
            victim = v;
          }
        }
      }
    }
    if (victim < 0) {
      if (chosen < 0) {
        if (requestingPart >= 0 && m_parts[requestingPart].soundingCount > 0) {
          chosen = requestingPart;
        } else {
          return false;
        }
      }
      const PartRecord& p = m_parts[chosen];
      int lowestKey = 128;
      for (int v = p.noteHead; v != kNoVoice; v = m_voices[v].nextNote) {
        if (m_voices[v].sounding) lowestKey = std::min<int>(lowestKey, m_voices[v].key);
      }
      int best = 1 << 30, bestOther = 1 << 30, otherVictim = -1;
      for (int v = p.noteHead; v != kNoVoice; v = m_voices[v].nextNote) {
        if (!m_voices[v].sounding) continue;
        const int l = ChainLoudness(v);
        if (l < best) {
          best = l;
          victim = v;
        }
        if (m_voices[v].key != lowestKey && l < bestOther) {
          bestOther = l;
          otherVictim = v;
        }
      }
      // The lowest key is spared if another can go. With keys 36, 60 and 64 at loudness 10, 40 and
      // 30, key 36 is quietest but key 64 is taken.
      if (victim >= 0 && m_voices[victim].key == lowestKey && otherVictim >= 0) victim = otherVictim;
      if (victim < 0) return false;
    }
    // Read before KillChain, which resets chainLength to 0. A chain of two may take needed below
    // zero, which also ends the loop.
    needed -= m_voices[victim].chainLength;
    KillChain(victim);
  }
  return true;
}

int ToneGeneratorEngine::ReleaseVoice(int voice) {
  EngineVoice& v = m_voices[voice];
  const int next = v.nextInChain;
  if (v.part <= 15) {
    PartRecord& p = m_parts[v.part];
    // The counts are adjusted while the flags still tell what the voice was, and UnlinkNote needs
    // v.part, so both come before the resets.
    if (v.keyHeld) --p.heldCount;
    if (v.sounding) --p.soundingCount;
  }
  v.keyHeld = v.sounding = false;
  UnlinkNote(voice);
  PushFree(voice);
  v.part = v.key = 255;
  v.velocity = 0;
  v.chainLength = 0;
  v.heldBySustain = false;
  v.sostenuto = 0;
  v.nextInChain = 255;
  v.visited = false;
  return next;
}

void ToneGeneratorEngine::KillChain(int voice) {
  int v = voice;
  for (int i = 0; i < 2 && v != 255; ++i) {
    // ReleaseVoice overwrites nextInChain, so the link is read first.
    const int next = m_voices[v].nextInChain;
    Damp(v);
    m_voices[v].state = vs::kFree;
    if (m_voices[v].part != 255) ReleaseVoice(v);
    if (next == voice) break;
    v = next;
  }
}

void ToneGeneratorEngine::SetPolyphony(int request) {
  request = std::clamp(request, 0, 128);
  if (request == m_limit) return;
  if (request < m_limit) {
    // From limit 128 with 28 free, 100 voices are in use; a request of 64 kills chains until 64
    // are free, then withholds 64 of them.
    while (m_limit - m_freeCount > request) {
      int victim = -1, best = 1 << 30;
      for (int v = 0; v < 128; ++v) {
        if (!m_voices[v].sounding) continue;
        const int l = ChainLoudness(v);
        if (l < best) {
          best = l;
          victim = v;
        }
      }
      if (victim < 0) break;
      KillChain(victim);
    }
    while (m_limit > request && m_freeCount > 0) {
      m_withheld[m_withheldCount++] = static_cast<uint8_t>(PopFree());
      --m_limit;
    }
    return;
  }
  while (m_limit < request && m_withheldCount > 0) {
    PushFree(m_withheld[--m_withheldCount]);
    ++m_limit;
  }
}

void ToneGeneratorEngine::LinkChain(const uint8_t* voices, int n) {
  for (int i = 0; i < n; ++i) {
    EngineVoice& v = m_voices[voices[i]];
    v.chainLength = static_cast<uint8_t>(n);
    // The links form a ring: a single voice points to itself and a pair to each other, which is
    // why the chain walks stop on meeting their first voice.
    v.nextInChain = voices[(i + 1) % n];
  }
}

}  // namespace synth
