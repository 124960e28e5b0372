/*
 * Builds a small, repeatable voice table and its wave data from computed waves, so that tests need
 * no sound files. Build drives one VoiceTableWriter from the bottom up, passing each answer on to
 * the next layer: waves into zones, split lists into elements, voices into rows and drum records
 * into a kit. Row and kit numbers are not kept but follow from the order of the calls, and the
 * byte maps rely on them. Write stores the result as two files.
 */
#include "synth/voicedata/tests/FixtureTable.h"

#include <cmath>

#include "synth/voicedata/VoiceTableWriter.h"

namespace voicedata::fixture {

namespace {

std::vector<int16_t> LoopedWave(int period, int lead, double amplitude) {
  std::vector<int16_t> s(static_cast<size_t>(lead + period));
  for (size_t i = 0; i < s.size(); ++i) {
    // The phase runs on from sample 0 and the loop is exactly one period long, so the sample after
    // the end would equal the loop's first one and the loop joins without a step.
    s[i] = static_cast<int16_t>(amplitude * std::sin(2 * M_PI * double(i) / period));
  }
  return s;
}

std::vector<int16_t> DrumWave(int length) {
  std::vector<int16_t> s(static_cast<size_t>(length));
  // A fixed seed and wrapping unsigned arithmetic give the same noise on every run.
  uint32_t x = 12345;
  for (int i = 0; i < length; ++i) {
    x = x * 1103515245u + 12345u;
    const double decay = 1.0 - double(i) / length;
    // Takes the upper 16 bits as a signed sample, halves it and fades it linearly towards silence.
    s[i] = static_cast<int16_t>(static_cast<int16_t>(x >> 16) * 0.5 * decay);
  }
  return s;
}

}  // namespace

Files Build(const Options& options) {
  VoiceTableWriter w;
  bool ok = false;
  const auto a = LoopedWave(kWaveAPeriod, kWaveAPeriod, 20000);
  const WaveRef waveA = w.AddWave(a, kWaveAPeriod, kWaveAPeriod, ok);
  const auto b = LoopedWave(32, 32, 12000);
  const WaveRef waveB = w.AddWave(b, 32, 32, ok);
  const auto d = DrumWave(2000);
  const WaveRef drumWave = w.AddWave(d, 0, 0, ok);

  const KeyZone zoneA{127, waveA, kVoiceARootKey, 0, 0};
  ElementRecord elementA = DefaultElement();
  VoiceTableWriter::SetSplitIndex(elementA, w.AddKeySplits({&zoneA, 1}));
  const int16_t voiceA = w.AddVoice({&elementA, 1});

  // The element's key range limits its zones: the first element ends at key 63, so its second zone
  // plays keys 49 to 63. The second element starts at key 60, so keys 60 to 63 sound both.
  const KeyZone low[2] = {{48, waveA, 60, 0, 0}, {127, waveB, 67, 0, 0}};
  const KeyZone high[2] = {{96, waveB, 72, 0, 0}, {127, waveA, 72, 0, 0}};
  ElementRecord b0 = DefaultElement();
  b0[elem::kKeyHigh] = 63;
  VoiceTableWriter::SetSplitIndex(b0, w.AddKeySplits(low));
  ElementRecord b1 = DefaultElement();
  b1[elem::kKeyLow] = 60;
  VoiceTableWriter::SetSplitIndex(b1, w.AddKeySplits(high));
  const ElementRecord pair[2] = {b0, b1};
  const int16_t voiceB = w.AddVoice(pair);

  ElementRecord c = DefaultElement();
  c[elem::kKeyLow] = 40;
  c[elem::kKeyHigh] = 80;
  // Differs from voice A's zone in the chorus send alone, but the send is part of the split
  // record, so it needs a list of its own.
  KeyZone chorused = zoneA;
  chorused.chorusSend = kVoiceCChorusSend;
  VoiceTableWriter::SetSplitIndex(c, w.AddKeySplits({&chorused, 1}));
  const int16_t voiceC = w.AddVoice({&c, 1});

  ElementRecord delayed = DefaultElement();
  delayed[elem::kKeyOnDelay] = 1;  // 20 half-milliseconds
  delayed[elem::kAttack] = 0;
  VoiceTableWriter::SetSplitIndex(delayed, w.AddKeySplits({&zoneA, 1}));
  const int16_t voiceD = w.AddVoice({&delayed, 1});

  std::array<int16_t, 128> row0;
  row0.fill(voiceA);
  row0[1] = voiceB;
  row0[2] = voiceC;
  row0[3] = voiceD;
  w.AddNativeRow(row0);
  std::array<int16_t, 128> row1;
  row1.fill(voiceB);
  w.AddNativeRow(row1);

  std::array<uint8_t, 128> classes;
  classes.fill(1);
  classes[64] = 0;
  w.SetByteMap(kBankClassByMsb, classes);
  std::array<uint8_t, 128> lsbRows{};
  // Names the row added second above; swapping the two AddNativeRow calls would break this.
  lsbRows[16] = 1;
  w.SetByteMap(kRowByLsb, lsbRows);
  w.SetByteMap(kRowByLsb121, std::array<uint8_t, 128>{});

  std::array<uint16_t, 128> notes;
  // Keys outside 35 to 81 keep this mark and have no drum.
  notes.fill(kNoInstrument);
  for (int key = 35; key <= 81; ++key) {
    DrumRecord r = DefaultDrum(drumWave, 60, static_cast<uint8_t>(key));
    if (key == 42 || key == 44 || key == 46) r[3] = 1;  // alternate group
    notes[key] = w.AddDrum(r);
  }
  w.AddKit(notes);
  // All zeros name kit 0, the number of the only kit added.
  const std::array<uint8_t, 128> kits{};
  w.SetByteMap(kCompatKitMap, kits);
  w.SetByteMap(kNativeKitMap, kits);
  w.SetByteMap(kSfxKitMap, kits);
  // Without this call the section stays empty and is written with size 0.
  if (options.withKit120Map) w.SetByteMap(kKit120Map, kits);

  Files files;
  files.table = w.TableBytes(options.waveName);
  // WaveBytes is a view into the writer, which ends with this function, so the bytes are copied.
  files.waves.assign(w.WaveBytes().begin(), w.WaveBytes().end());
  return files;
}

bool Write(const std::string& folder, const std::string& tableName, const Options& options) {
  const Files files = Build(options);
  // The table goes first, and if that fails the wave file is not touched. Each file is replaced as
  // a whole, but not the pair: when the second write fails, the new table is already in place.
  return WriteFileAtomically(folder + "/" + tableName, files.table) &&
         WriteFileAtomically(folder + "/" + options.waveName, files.waves);
}

}  // namespace voicedata::fixture
