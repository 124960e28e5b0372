/*
 * Supplies fixed tables: the font, charset and code page of each language code, and the decibels
 * of fader and MIDI volume values. The two volume tables are built once from formulas, and
 * DbToVolume searches the second one backwards, from decibels to the nearest MIDI value.
 */
#include "plugins/mixer/MixerLookupTables.h"

#include <cmath>
#include <cstring>

namespace mixer {

namespace {

constexpr CLanguageFontTable::Entry kLanguages[] = {
    {"L1", 0, 1252, "Arial"},   {"JP", 128, 932, "MS UI Gothic"}, {"KR", 129, 949, "GulimChe"},
    {"HZ", 134, 936, "SimSun"}, {"B5", 136, 950, "MingLiU"},      {"CY", 204, 1251, "Arial"},
    {"VN", 163, 1258, "Tahoma"}};

constexpr float kSilence = -99.9999f;

CVolumeScale::Table MakeFaderTable() {
  // Linear between these points: 101 is 0 dB, 127 is +6 dB.
  constexpr struct {
    int value;
    double db;
  } kPoints[] = {{1, -72}, {6, -60}, {14, -40}, {24, -30}, {35, -20}, {57, -10}, {101, 0}, {127, 6}};
  CVolumeScale::Table table{};
  table[0] = kSilence;
  // Adjoining segments both compute their shared point, with the same result. Value 46 lies
  // halfway between 35 and 57 and gets -15 dB.
  for (std::size_t p = 0; p + 1 < std::size(kPoints); ++p)
    for (int v = kPoints[p].value; v <= kPoints[p + 1].value; ++v)
      table[static_cast<std::size_t>(v)] = static_cast<float>(
          kPoints[p].db + (kPoints[p + 1].db - kPoints[p].db) * (v - kPoints[p].value) /
                              (kPoints[p + 1].value - kPoints[p].value));
  return table;
}

CVolumeScale::Table MakeVolumeTable() {
  CVolumeScale::Table table{};
  table[0] = kSilence;
  for (int v = 1; v <= 126; ++v)
    table[static_cast<std::size_t>(v)] =
        static_cast<float>(std::round(40.0 * std::log10((v + 0.5) / 128.0) * 10000.0) / 10000.0);
  // Set directly because the formula would give about -0.07 dB, and full volume has to be exactly
  // 0 dB.
  table[127] = 0;
  return table;
}

}  // namespace

int CLanguageFontTable::GetCount() const { return static_cast<int>(std::size(kLanguages)); }

// The index is not checked; it must lie between 0 and GetCount() - 1.
const CLanguageFontTable::Entry& CLanguageFontTable::GetEntry(int index) const {
  return kLanguages[static_cast<std::size_t>(index)];
}

int CLanguageFontTable::Find(const char* code) const {
  // A null code skips the loop and gives -1; the comparison is case-sensitive.
  for (int i = 0; code && i < GetCount(); ++i)
    if (std::strcmp(kLanguages[i].code, code) == 0) return i;
  return -1;
}

const CLanguageFontTable::Entry* CLanguageFontTable::GetEntryOf(const char* code) const {
  const int index = Find(code);
  return index < 0 ? nullptr : &GetEntry(index);
}

std::uint8_t CLanguageFontTable::GetCharsetOf(const char* code) const {
  const Entry* e = GetEntryOf(code);
  // An unknown code gives 0, which is also the charset of L1; Find tells the two apart.
  return e ? e->charset : 0;
}

std::uint32_t CLanguageFontTable::GetCodePageOf(const char* code) const {
  const Entry* e = GetEntryOf(code);
  return e ? e->codePage : 0;
}

const char* CLanguageFontTable::GetFaceNameOf(const char* code) const {
  const Entry* e = GetEntryOf(code);
  return e ? e->faceName : nullptr;
}

const CVolumeScale::Table& CVolumeScale::GetFaderTable() const {
  static const Table table = MakeFaderTable();
  return table;
}

const CVolumeScale::Table& CVolumeScale::GetVolumeTable() const {
  static const Table table = MakeVolumeTable();
  return table;
}

int CVolumeScale::DbToVolume(double db) const {
  const Table& v = GetVolumeTable();
  if (db < kSilence) return 0;
  if (db >= 0) return 127;
  // Looks for the first entry above db and takes the nearer of it and the one below, a tie going
  // to the higher. For -10 dB these are 72 (about -9.875) and 71 (about -10.116), so the result is
  // 71.
  std::size_t i = 1;
  while (i < v.size() && db >= v[i]) ++i;
  if (i == v.size()) return 127;
  return db - v[i - 1] < v[i] - db ? static_cast<int>(i - 1) : static_cast<int>(i);
}

}  // namespace mixer
