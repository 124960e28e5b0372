/*
 * Turns a MIDI file into timed messages, plays them through a VST 2 effect loaded at run time, and
 * stores or measures the sound. ReadMidiFile returns messages sorted by frame, and Host::Render
 * relies on that order to hand over a block's events before it asks for the block's audio. Samples
 * travel as interleaved stereo, left first, the layout that WriteWave and PowerAt expect. Both of
 * these assume 44100 Hz, the rate the Host constructor sets on the effect.
 */
#include "synth/sonarch/tests/HostKit.h"

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace sonarch::test {

namespace {

intptr_t HostCallback(vst2::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
  return opcode == vst2::audioMasterVersion ? 2400 : 0;
}

// Reads n bytes with the highest byte first, so 01 E0 gives 480. The caller must keep at + n
// within d.
uint32_t Be(const std::vector<uint8_t>& d, size_t at, int n) {
  uint32_t v = 0;
  for (int i = 0; i < n; ++i) v = v << 8 | d[at + i];
  return v;
}

}  // namespace

std::vector<TimedMessage> ReadMidiFile(const std::string& path, int sampleRate) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<TimedMessage> out;
  if (d.size() < 14 || std::memcmp(d.data(), "MThd", 4) != 0) return out;
  const int division = static_cast<int>(Be(d, 12, 2));
  struct Raw {
    uint64_t tick;
    std::vector<uint8_t> bytes;
    uint32_t tempo;  // 0: not a tempo change
  };
  std::vector<Raw> raw;
  // The header's own length field decides where the first track starts: 14 for the usual 6 bytes,
  // later for a longer header.
  size_t pos = 8 + Be(d, 4, 4);
  while (pos + 8 <= d.size()) {
    const size_t length = Be(d, pos + 4, 4);
    // A chunk claiming more bytes than the file holds is cut at the file's end.
    const size_t end = std::min(d.size(), pos + 8 + length);
    size_t p = pos + 8;
    uint64_t tick = 0;
    uint8_t running = 0;
    // Takes seven bits a byte until one has its top bit clear: 81 48 gives 1 * 128 + 72 = 200. It
    // advances p and stops at the chunk's end.
    auto varlen = [&]() {
      uint32_t v = 0;
      while (p < end) {
        const uint8_t b = d[p++];
        v = v << 7 | (b & 0x7F);
        if ((b & 0x80) == 0) break;
      }
      return v;
    };
    while (p < end) {
      tick += varlen();
      if (p >= end) break;
      uint8_t status = d[p];
      // A byte below 0x80 is already data under running status, so p stays on it and the last
      // channel status applies again.
      if (status & 0x80) ++p; else status = running;
      if (status == 0xFF) {
        const uint8_t type = p < end ? d[p++] : 0;
        const uint32_t n = varlen();
        if (type == 0x51 && n == 3 && p + 3 <= end) raw.push_back({tick, {}, Be(d, p, 3)});
        p += n;
      } else if (status == 0xF0 || status == 0xF7) {
        const uint32_t n = varlen();
        Raw r{tick, {0xF0}, 0};
        for (uint32_t i = 0; i < n && p + i < end; ++i) r.bytes.push_back(d[p + i]);
        // The file's length leaves out the leading F0, which is put back above. The closing F7 is
        // added only when the data doesn't bring it.
        if (r.bytes.back() != 0xF7) r.bytes.push_back(0xF7);
        raw.push_back(r);
        p += n;
      } else {
        running = status;
        // Program change (C0) and channel pressure (D0) carry one data byte; the mask matches just
        // these two.
        const int size = (status & 0xE0) == 0xC0 ? 1 : 2;
        Raw r{tick, {status}, 0};
        for (int i = 0; i < size && p < end; ++i) r.bytes.push_back(d[p++]);
        raw.push_back(r);
      }
    }
    pos = pos + 8 + length;
  }
  // Merges the tracks. The sort has to be stable so that messages on the same tick, such as a
  // program change and its note, keep their file order.
  std::stable_sort(raw.begin(), raw.end(), [](const Raw& a, const Raw& b) { return a.tick < b.tick; });
  double seconds = 0, tempo = 500000;
  uint64_t lastTick = 0;
  for (const Raw& r : raw) {
    // The stretch up to this event still runs at the old tempo, so time is added before a tempo
    // change takes hold. With division 480 and tempo 500000, 480 ticks add 0.5 s, or 22050 frames
    // at 44100 Hz.
    seconds += (r.tick - lastTick) * tempo / 1e6 / division;
    lastTick = r.tick;
    if (r.tempo != 0) {
      tempo = r.tempo;
      continue;
    }
    out.push_back({static_cast<int64_t>(seconds * sampleRate), r.bytes});
  }
  return out;
}

Host::Host(const std::string& module) {
  // Each early return below leaves m_effect null, which is what Ok() reports; the destructor still
  // closes a library that did load.
  m_library = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (m_library == nullptr) return;
  auto entry = reinterpret_cast<vst2::PluginEntryProc>(dlsym(m_library, "main"));
  if (entry == nullptr) return;
  m_effect = entry(HostCallback);
  if (m_effect == nullptr) return;
  m_effect->dispatcher(m_effect, vst2::effOpen, 0, 0, nullptr, 0);
  m_effect->dispatcher(m_effect, vst2::effSetSampleRate, 0, 0, nullptr, 44100.0f);
  m_effect->dispatcher(m_effect, vst2::effMainsChanged, 0, 1, nullptr, 0);
}

Host::~Host() {
  // The effect's code lives in the library, so it must be closed before the library is unloaded.
  if (m_effect != nullptr) m_effect->dispatcher(m_effect, vst2::effClose, 0, 0, nullptr, 0);
  if (m_library != nullptr) dlclose(m_library);
}

// Needs Ok() and messages sorted by frame. The effect keeps its state between calls, while frames
// count from the start of each call.
std::vector<float> Host::Render(const std::vector<TimedMessage>& messages, int64_t tailFrames, int block) {
  const int64_t total = (messages.empty() ? 0 : messages.back().frame) + tailFrames;
  std::vector<float> out(static_cast<size_t>(2 * total));
  std::vector<float> left(block), right(block);
  std::vector<vst2::VstMidiEvent> midi;
  std::vector<vst2::VstMidiSysexEvent> sysex;
  std::vector<uint8_t> list;
  size_t next = 0;
  for (int64_t at = 0; at < total; at += block) {
    // The last block may be shorter: 1000 frames in blocks of 300 end with one of 100.
    const int n = static_cast<int>(std::min<int64_t>(block, total - at));
    midi.clear();
    sysex.clear();
    midi.reserve(messages.size());
    sysex.reserve(messages.size());
    std::vector<vst2::VstEvent*> order;  // in time order; the reserves keep the pointers valid
    // `next` runs on across blocks, so a message is sent once, in the block that holds its frame.
    // Frame 1000 with blocks of 300 goes into the block at 900 with delta 100.
    for (; next < messages.size() && messages[next].frame < at + n; ++next) {
      const TimedMessage& m = messages[next];
      if (m.bytes[0] == 0xF0) {
        vst2::VstMidiSysexEvent e{};
        e.type = vst2::kSysExType;
        e.byteSize = sizeof(e);
        e.deltaFrames = static_cast<int32_t>(m.frame - at);
        e.dumpBytes = static_cast<int32_t>(m.bytes.size());
        // Points into the caller's message instead of copying it; the cast is there because the
        // field isn't const.
        e.sysexDump = reinterpret_cast<char*>(const_cast<uint8_t*>(m.bytes.data()));
        sysex.push_back(e);
        order.push_back(reinterpret_cast<vst2::VstEvent*>(&sysex.back()));
      } else {
        vst2::VstMidiEvent e{};
        e.type = vst2::kMidiType;
        e.byteSize = sizeof(e);
        e.deltaFrames = static_cast<int32_t>(m.frame - at);
        for (size_t i = 0; i < m.bytes.size() && i < 3; ++i) e.midiData[i] = static_cast<char>(m.bytes[i]);
        midi.push_back(e);
        order.push_back(reinterpret_cast<vst2::VstEvent*>(&midi.back()));
      }
    }
    if (!order.empty()) {
      list.assign(sizeof(vst2::VstEvents) + sizeof(void*) * order.size(), 0);
      auto* events = reinterpret_cast<vst2::VstEvents*>(list.data());
      events->numEvents = static_cast<int32_t>(order.size());
      for (size_t i = 0; i < order.size(); ++i) events->Slots()[i] = order[i];
      m_effect->dispatcher(m_effect, vst2::effProcessEvents, 0, 0, events, 0);
    }
    float* outs[2] = {left.data(), right.data()};
    m_effect->processReplacing(m_effect, nullptr, outs, n);
    for (int i = 0; i < n; ++i) {
      out[2 * (at + i)] = left[i];
      out[2 * (at + i) + 1] = right[i];
    }
  }
  return out;
}

bool WriteWave(const std::string& path, const std::vector<float>& s) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  auto u32 = [f](uint32_t v) { std::fwrite(&v, 4, 1, f); };
  auto u16 = [f](uint16_t v) { std::fwrite(&v, 2, 1, f); };
  const auto bytes = static_cast<uint32_t>(s.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  // The RIFF size counts what follows its own field: 4 bytes for WAVE, 24 for the format chunk, 8
  // for the data header, then the samples.
  u32(36 + bytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  u32(16);
  u16(1);
  u16(2);
  u32(44100);
  u32(44100 * 4);
  u16(4);
  u16(16);
  std::fwrite("data", 1, 4, f);
  u32(bytes);
  for (float x : s) {
    // Without the clamp a sample of 1.2 would become 39320, beyond 16 bits.
    const auto v = static_cast<int16_t>(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f));
    std::fwrite(&v, 2, 1, f);
  }
  return std::fclose(f) == 0;
}

double PowerAt(const std::vector<float>& s, int channel, int64_t first, int64_t count, double hz) {
  const double w = 2 * M_PI * hz / 44100.0, c = 2 * std::cos(w);
  double s1 = 0, s2 = 0;
  for (int64_t i = 0; i < count; ++i) {
    // The Hann window keeps strong neighbouring frequencies from leaking into the measured one.
    const double window = 0.5 - 0.5 * std::cos(2 * M_PI * i / count);
    const double s0 = s[static_cast<size_t>(2 * (first + i) + channel)] * window + c * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  // Dividing by count squared makes the result independent of the length: a steady sine of
  // amplitude A at `hz` gives about A * A / 16.
  return (s1 * s1 + s2 * s2 - c * s1 * s2) / (count * count);
}

}  // namespace sonarch::test
