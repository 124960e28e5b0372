/*
 * Splits chip addresses into banks, channels and registers, assigns a voice from one round-robin
 * pool at key-on and renders the voices in use block by block. Register words live in the
 * channels, so a key-on picks up whatever was written before it. A channel remembers its latest
 * voice and a voice its channel; writes reach the voice only while both agree. Control, fetch and
 * mix run voice by voice, and the vector path ends with one flush of the batch.
 */
#include "synth/chip/RenderVoicePool.h"

#include "synth/chip/SampleFetch.h"

namespace synth {

RenderVoicePool::RenderVoicePool(float* mix, bool vector, EngineBuildType buildType)
    : m_vector(vector) {
  // This points into the object itself, so the pool has to stay at its address.
  m_shared.fetched = m_fetched;
  m_shared.mix = mix;
  m_shared.buildType = buildType;
  m_shared.tables.SetRate(44100);
  for (int i = 0; i < kChipChannels; ++i) m_channels[i].number = i;
  m_batch.Reset();
  Reset();
}

void RenderVoicePool::SetWaveMemory(const uint8_t* data, size_t size) {
  m_shared.waveData = data;
  m_shared.waveSize = size;
  // Sounding voices judged fetchChecked against the old size, so none may carry over.
  Reset();
}

void RenderVoicePool::SetRate(int rate) {
  if (rate != m_shared.tables.sampleRate) m_shared.tables.SetRate(rate);
  // Voices hold increments and rates taken from the old tables.
  Reset();
}

// Channel words are kept, so the next key-on still starts from the registers written earlier.
void RenderVoicePool::Reset() {
  for (int i = 0; i < kChipChannels; ++i) m_channels[i].voice = i;
  for (RenderVoice& v : m_voices) {
    v.Reset();
    v.channel = &m_channels[0];
    v.statusKind = 0;
  }
  // With voice n on channel n, these are the voices of each bank's channel 0.
  m_bankVoice = {0, 32, 64, 96};
  m_inUse.fill(0);
  m_search = 0;
}

void RenderVoicePool::WriteChipRegister(uint32_t address, uint32_t value) {
  const uint32_t bank = (address >> 12) & 0xF;
  if (bank >= kChipBanks) return;
  const uint32_t local = address & 0x0FFF;
  if (local == 1) {
    SelectStatusVoice(static_cast<int>(bank), value);
    return;
  }
  if (local == 8) {
    KeyOnMask(static_cast<int>(bank), value);
    return;
  }
  // Bits 1 to 5 hold the channel and the rest of the local address the register. 0x1444 is bank 1,
  // register 0x440 (1088), channel 2 of the bank, so m_channels[34].
  const uint32_t reg = address & 0x0FC1;
  const int index = ChannelRegisterIndex(reg);
  if (index < 0) return;
  ChipChannel& channel = m_channels[bank * 32 + ((address >> 1) & 31)];
  // Must precede ApplyRegister, which reads the value back through the channel.
  channel.words[index] = value;
  // A channel's last voice may since have been taken by another channel's key-on; it then
  // follows only that channel's registers.
  RenderVoice& voice = m_voices[channel.voice];
  if (voice.channel == &channel) voice.ApplyRegister(reg, channel, m_shared);
}

void RenderVoicePool::WriteChipRegisters(std::span<const ChipWrite> writes) {
  for (const ChipWrite& w : writes) WriteChipRegister(w.address, w.value);
}

uint32_t RenderVoicePool::ReadChipRegister(uint32_t address) const {
  const uint32_t bank = (address >> 12) & 0xF;
  if (bank >= kChipBanks || (address & 0x0FFF) != 1) return 0;
  return m_voices[m_bankVoice[bank]].Status();
}

void RenderVoicePool::SelectStatusVoice(int bank, uint32_t value) {
  const int voice = m_channels[bank * 32 + (value & 31)].voice;
  // Selects the voice, not the channel: when a key-on moves the channel to another voice, status
  // reads stay with the old one until the next select.
  m_bankVoice[bank] = voice;
  m_voices[voice].statusKind = value & 0xE0;
}

// A channel's earlier voice is not stopped. It plays on but gets no more writes, since
// channel.voice then names the new one.
void RenderVoicePool::KeyOnMask(int bank, uint32_t mask) {
  for (int bit = 0; bit < 32; ++bit) {
    if ((mask & (1u << bit)) == 0) continue;
    const int start = m_search;
    int slot = start;
    bool found = false;
    for (int tests = 0; tests < kRenderVoices; ++tests) {
      // With m_search at 10 and voices 10 and 11 busy, the key-on takes 12 and leaves m_search at
      // 13. A full round brings it back to start.
      const int candidate = m_search;
      m_search = (m_search + 1) % kRenderVoices;
      if (m_inUse[candidate] == 0) {
        slot = candidate;
        found = true;
        break;
      }
    }
    if (!found) {
      // Every voice busy: cut off the one at the start position and move the search past
      // it, so that the next key-on cuts off a different voice rather than this new one.
      slot = start;
      m_search = (start + 1) % kRenderVoices;
    }
    ChipChannel& channel = m_channels[bank * 32 + bit];
    channel.voice = slot;
    m_inUse[slot] = 1;
    RenderVoice& v = m_voices[slot];
    const uint32_t kind = v.statusKind;
    v.Reset();
    v.statusKind = kind;
    v.Start(channel, m_shared);
  }
}

bool RenderVoicePool::RenderVoiceBlock(RenderVoice& v) {
  const uint64_t t0 = ReadCycles();
  v.StepControls(m_shared);
  const uint64_t t1 = ReadCycles();
  if (m_vector) {
    FetchVector(v, m_shared);
  } else {
    FetchPlain(v, m_shared);
  }
  const uint64_t t2 = ReadCycles();
  if (m_vector) {
    m_batch.Add(v, m_shared);
  } else {
    FilterMixPlain(v, m_shared);
  }
  const uint64_t t3 = ReadCycles();
  v.controlCycles = static_cast<int32_t>((t1 - t0) / kBlockFrames);
  v.fetchCycles = static_cast<int32_t>((t2 - t1) / kBlockFrames);
  v.mixCycles = static_cast<int32_t>((t3 - t2) / kBlockFrames);
  // Tested after the mix, so the final block still counts. In the vector path this reset comes
  // before Flush, so the batch cannot rely on the voice fields it clears.
  if (v.flags & (voiceflag::kSampleEnded | voiceflag::kEnvelopeEnded)) {
    const uint32_t kind = v.statusKind;
    v.Reset();
    v.statusKind = kind;
    return false;
  }
  return true;
}

void RenderVoicePool::RenderVoices() {
  int rendered = 0;
  int64_t control = 0, fetch = 0, mix = 0;
  for (int i = 0; i < kRenderVoices; ++i) {
    if (m_inUse[i] == 0) continue;
    RenderVoice& v = m_voices[i];
    m_inUse[i] = RenderVoiceBlock(v) ? 1 : 0;
    control += v.controlCycles;
    fetch += v.fetchCycles;
    mix += v.mixCycles;
    ++rendered;
  }
  // The flush serves the whole batch, so its time joins the mix sum before averaging.
  if (m_vector) {
    const uint64_t t0 = ReadCycles();
    m_batch.Flush(m_shared);
    mix += static_cast<int64_t>((ReadCycles() - t0) / kBlockFrames);
  }
  // Guards against dividing by zero; a block without voices still enters the load averages.
  if (rendered >= 2) {
    control /= rendered;
    fetch /= rendered;
    mix /= rendered;
  }
  m_controlLoad.Add(static_cast<int32_t>(control));
  m_fetchLoad.Add(static_cast<int32_t>(fetch));
  m_mixLoad.Add(static_cast<int32_t>(mix));
}

// Released voices are unlinked and so not counted, though they are still rendered until they end.
int RenderVoicePool::ActiveVoices() const {
  int count = 0;
  for (const RenderVoice& v : m_voices) {
    const uint32_t both = voiceflag::kActive | voiceflag::kLinked;
    if ((v.flags & both) == both) ++count;
  }
  return count;
}

}  // namespace synth
