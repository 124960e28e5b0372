/*
 * Load reads the whole file into memory, then Walk scans it twice, once for the sample data and
 * once for the seven header tables, leaving Chunk views into that buffer. Samples, instruments and
 * presets are then copied out of the tables, with ReadZones turning bag and generator ranges into
 * zones for the last two. Nothing in the result points into the buffer, which goes away when Load
 * returns. Cut chunks or zone ranges that leave their tables fail the load, while bad sample
 * positions are only emptied.
 */
#include "synth/voicedata/SoundFont.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace voicedata {

namespace {

// A view that owns nothing. Null data means the chunk was not found, so an empty chunk still
// counts as present.
struct Chunk {
  const uint8_t* data = nullptr;
  size_t size = 0;
};

// Each byte is widened before its shift, so a top byte of 128 or more never reaches the sign bit
// of an int.
uint32_t U32(const uint8_t* p) { return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24; }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// Finds the sub-chunks of a LIST body (or the whole RIFF form) by their identifiers.
bool Walk(const uint8_t* p, size_t size, const char* list, Chunk (&found)[16], const char* const* names, int count) {
  size_t pos = 0;
  while (pos + 8 <= size) {
    const uint32_t length = U32(p + pos + 4);
    // The loop condition keeps this subtraction from wrapping.
    if (length > size - pos - 8) return false;
    for (int i = 0; i < count; ++i) {
      if (std::memcmp(p + pos, names[i], 4) == 0) found[i] = {p + pos + 8, length};
    }
    if (list != nullptr && std::memcmp(p + pos, "LIST", 4) == 0 && length >= 4 &&
        std::memcmp(p + pos + 8, list, 4) == 0) {
      // Skips the 8-byte header and the 4-byte list type. Only the first matching list is
      // searched.
      return Walk(p + pos + 12, length - 4, nullptr, found, names, count);
    }
    // Chunks start on even offsets: a length of 5 moves on by 14 bytes, not 13.
    pos += 8 + length + (length & 1);
  }
  // True means only that no chunk was cut; callers must test for null data to learn what was
  // found.
  return true;
}

Zone DefaultZone() {
  Zone z;
  // Low key in the low byte, high key in the next: 0 to 127.
  z.value[gen::kKeyRange] = 127 << 8;
  z.value[gen::kVelRange] = 127 << 8;
  // Times are in timecents: -12000 is 2^-10 s, about 1 ms.
  z.value[gen::kAttackVol] = z.value[gen::kHoldVol] = z.value[gen::kDecayVol] = -12000;
  z.value[gen::kDelayVol] = z.value[gen::kReleaseVol] = -12000;
  z.value[gen::kFilterFc] = 13500;
  for (int g : {gen::kDelayModEnv, gen::kAttackModEnv, gen::kHoldModEnv, gen::kDecayModEnv, gen::kReleaseModEnv}) {
    z.value[g] = -12000;
  }
  // No override: the converter then takes the sample's own pitch.
  z.value[gen::kRootKey] = -1;
  z.value[gen::kScaleTuning] = 100;
  z.value[gen::kInstrument] = z.value[gen::kSampleId] = -1;
  return z;
}

// Reads the zones [first, last) of a bag list with their generators; the first zone is the
// global one when it names no instrument or sample (`link`).
bool ReadZones(const Chunk& bags, const Chunk& gens, size_t first, size_t last, int link, std::vector<Zone>& out) {
  const size_t bagCount = bags.size / 4, genCount = gens.size / 4;
  // Bag `last` is read too, as the end of the final zone's generators, so it must exist.
  if (last >= bagCount || first > last) return false;
  std::optional<Zone> global;
  for (size_t b = first; b < last; ++b) {
    const size_t g0 = U16(bags.data + 4 * b), g1 = U16(bags.data + 4 * (b + 1));
    if (g1 < g0 || g1 > genCount) return false;
    // Starting from a copy of the global zone lets a zone's own generators overwrite it.
    Zone z = global ? *global : DefaultZone();
    for (size_t g = g0; g < g1; ++g) {
      const uint16_t op = U16(gens.data + 4 * g);
      if (op >= gen::kCount) continue;
      const uint8_t* amount = gens.data + 4 * g + 2;
      // Ranges are two packed bytes; other amounts are signed, so 0xFF9C reads as -100.
      z.value[op] = (op == gen::kKeyRange || op == gen::kVelRange) ? U16(amount)
                                                                    : static_cast<int16_t>(U16(amount));
      z.set[op] = true;
    }
    // The global zone never holds a link, so this flag can only come from the zone's own
    // generators. Later zones without a link are dropped.
    if (!z.set[link]) {
      if (b == first) global = z;
      continue;
    }
    out.push_back(z);
  }
  return true;
}

// A name that fills all 20 bytes has no terminator, hence the bounded length.
std::string Name(const uint8_t* p) { return std::string(reinterpret_cast<const char*>(p), strnlen(reinterpret_cast<const char*>(p), 20)); }

}  // namespace

std::optional<SoundFont> SoundFont::Load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + path;
    return std::nullopt;
  }
  in.seekg(0, std::ios::end);
  // A failed tellg gives -1, which would otherwise become a huge size.
  const auto length = static_cast<size_t>(std::max<std::streamoff>(0, in.tellg()));
  in.seekg(0);
  std::vector<uint8_t> file(length);
  if (!in.read(reinterpret_cast<char*>(file.data()), static_cast<std::streamsize>(length))) {
    error = "cannot read " + path;
    return std::nullopt;
  }
  if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 || std::memcmp(file.data() + 8, "sfbk", 4) != 0) {
    error = "not a soundfont";
    return std::nullopt;
  }
  const uint8_t* body = file.data() + 12;
  const size_t bodySize = std::min<size_t>(file.size() - 12, U32(file.data() + 4) - 4);
  static const char* const kSdta[] = {"smpl"};
  static const char* const kPdta[] = {"phdr", "pbag", "pgen", "inst", "ibag", "igen", "shdr"};
  Chunk sdta[16], pdta[16];
  if (!Walk(body, bodySize, "sdta", sdta, kSdta, 1) || !Walk(body, bodySize, "pdta", pdta, kPdta, 7) ||
      sdta[0].data == nullptr) {
    error = "soundfont chunks missing or cut";
    return std::nullopt;
  }
  for (int i = 0; i < 7; ++i) {
    if (pdta[i].data == nullptr) {
      error = std::string("missing ") + kPdta[i];
      return std::nullopt;
    }
  }
  SoundFont sf;
  sf.data.resize(sdta[0].size / 2);
  std::memcpy(sf.data.data(), sdta[0].data, sf.data.size() * 2);
  const Chunk &phdr = pdta[0], &pbag = pdta[1], &pgen = pdta[2], &inst = pdta[3], &ibag = pdta[4],
              &igen = pdta[5], &shdr = pdta[6];
  // The last record only ends the table and is not read as a sample. Writing the test as i + 1
  // also keeps an empty table from wrapping.
  for (size_t i = 0; i + 1 < shdr.size / 46; ++i) {
    const uint8_t* r = shdr.data + 46 * i;
    SampleHeader s;
    s.name = Name(r);
    s.start = U32(r + 20);
    s.end = U32(r + 24);
    s.loopStart = U32(r + 28);
    s.loopEnd = U32(r + 32);
    s.rate = U32(r + 36);
    s.originalPitch = r[40];
    s.pitchCorrection = static_cast<int8_t>(r[41]);
    s.type = U16(r + 44);
    // A bad sample is emptied but kept, because zones name samples by index. This runs before the
    // loop check, so an emptied sample loses its loop as well.
    if (s.end > sf.data.size() || s.start > s.end) s.start = s.end = 0;
    if (s.loopEnd > s.end || s.loopStart > s.loopEnd || s.loopStart < s.start) s.loopStart = s.loopEnd = 0;
    if (s.rate == 0) s.rate = 44100;
    sf.samples.push_back(s);
  }
  for (size_t i = 0; i + 1 < inst.size / 22; ++i) {
    const uint8_t* r = inst.data + 22 * i;
    Instrument ins;
    ins.name = Name(r);
    // Offset 42 is the next record's bag index (22 + 20), which ends this instrument's zones; the
    // closing record supplies it for the last one.
    if (!ReadZones(ibag, igen, U16(r + 20), U16(r + 42), gen::kSampleId, ins.zones)) {
      error = "instrument zones out of range";
      return std::nullopt;
    }
    sf.instruments.push_back(std::move(ins));
  }
  for (size_t i = 0; i + 1 < phdr.size / 38; ++i) {
    const uint8_t* r = phdr.data + 38 * i;
    Preset p;
    p.name = Name(r);
    p.program = U16(r + 20);
    p.bank = U16(r + 22);
    // As with instruments, the next 38-byte record says where this preset's bags end.
    if (!ReadZones(pbag, pgen, U16(r + 24), U16(r + 38 + 24), gen::kInstrument, p.zones)) {
      error = "preset zones out of range";
      return std::nullopt;
    }
    sf.presets.push_back(std::move(p));
  }
  return sf;
}

}  // namespace voicedata
