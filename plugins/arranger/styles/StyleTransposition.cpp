/*
 * Moves a pattern note to the chord now sounding in two lookups: the note's interval above the
 * source root gives a class, and the class with the current chord type gives a semitone offset.
 * Both tables are computed once at start and only read afterwards. TransposeStyleNote picks one of
 * two ways to apply them, by the part's rule: moving the note along with the root, or keeping it
 * near its written pitch. It then folds the result by octaves into the part's limits.
 */
#include "plugins/arranger/styles/StyleTransposition.h"

#include "plugins/arranger/analysis/ChordTones.h"

#include <array>
#include <cstdlib>
#include <vector>

namespace arranger {

namespace {

constexpr int kTables = 6;
constexpr int kClasses = 9;
constexpr int kTypes = 35;
constexpr int kNoChordType = 34;

using Row = std::array<std::int8_t, 12>;

// Classes of tables 1 (and 3) and 2 by source type, interval 0 first.
constexpr std::array<const char*, kTypes> kTableOneClasses = {
    "021202202122", "021202202021", "021202202120", "021202002120", "020202202122", "020202202120",
    "020202202021", "021202120212", "021021202222", "021021202022", "022021202202", "012021021202",
    "020021202222", "020021202202", "021020202202", "021021202220", "020021202220", "022021021222",
    "021021021021", "022202202202", "022220202202", "021202022202", "020202202102", "021202002102",
    "021202202002", "002202202202", "012201200202", "012002102102", "021201220120", "021202120202",
    "022222222222", "022222202222", "021220202222", "020212202122", "222222222222"};
constexpr std::array<const char*, kTypes> kTableTwoClasses = {
    "421252262122", "421252282621", "721252262124", "721252682124", "724252262122", "724252282126",
    "724252282621", "421252126212", "421521262222", "421521282622", "722521262242", "712521621242",
    "724521262222", "724521282262", "721526282242", "721521262224", "724521282226", "422521621222",
    "721521621421", "722252262242", "722225262242", "721252622242", "724252282162", "721252682142",
    "721252282642", "742252282262", "712251286242", "712452182162", "721251226124", "721252126242",
    "422222222222", "422222262222", "421225262222", "425212262122", "222222222222"};

bool StyleTranspositionIsMinorType(int type) { return type >= 8 && type <= 18; }

/// Chord tones of a type, root first; the power chords and "1+2+5" by their intervals.
std::vector<int> TonesOf(int type) {
  switch (type) {
    case 30: return {0};
    case 31: return {0, 7};
    case 33: return {0, 2, 7};
    default: {
      const auto formula = ChordFormula(type);
      return {formula.begin(), formula.end()};
    }
  }
}

/// Offsets to the nearest of `tones` (ties to the lower), for every interval.
Row NearestRow(const std::vector<int>& tones) {
  // With tones 0, 4 and 7, interval 2 is equally far from 0 and 4 and gets -2. The copies an
  // octave up and down let interval 11 reach the root above it with +1.
  Row row{};
  for (int i = 0; i < 12; ++i) {
    int best = 99;
    for (const int tone : tones)
      for (const int candidate : {tone - 12, tone, tone + 12}) {
        const int offset = candidate - i;
        if (std::abs(offset) < std::abs(best) || (std::abs(offset) == std::abs(best) && offset < best)) best = offset;
      }
    row[i] = static_cast<std::int8_t>(best);
  }
  return row;
}

/// -1 at the chord tones, 0 elsewhere.
Row SemitoneDownRow(const std::vector<int>& tones) {
  // Moves a chord tone to the semitone below it, so a note that approaches a tone in the source
  // chord does not land on it.
  Row row{};
  for (const int tone : tones) row[tone % 12] = -1;
  return row;
}

/// Offsets to the nearest tone of target interval `g` in the window from `w`.
Row TargetRow(int g, int w) {
  // Gives the one offset from `w` to `w` + 11 that leads to `g`. For `g` 7 and `w` -4, interval 9
  // gets -2 and interval 2 gets +5; the inner + 12 keeps the remainder from being negative.
  Row row{};
  for (int i = 0; i < 12; ++i) row[i] = static_cast<std::int8_t>((((g - i - w) % 12) + 12) % 12 + w);
  return row;
}

struct StyleTranspositionTables {
  std::array<std::array<std::array<std::int8_t, 12>, kTypes>, kTables> classes{};
  std::array<std::array<std::array<Row, kTypes>, kClasses>, kTables> offsets{};

  // Entries not set here stay 0. Table 0 is never set, so it adds no offset and its notes just
  // follow the root.
  StyleTranspositionTables() {
    for (int type = 0; type < kTypes; ++type)
      for (int i = 0; i < 12; ++i) {
        classes[1][type][i] = classes[3][type][i] = static_cast<std::int8_t>(kTableOneClasses[type][i] - '0');
        classes[2][type][i] = static_cast<std::int8_t>(kTableTwoClasses[type][i] - '0');
        classes[4][type][i] = classes[5][type][i] = 1;
      }
    // Type 34 is left out here and in the offset loop below, so its offset rows stay 0 and no note
    // is bent while it is the current chord type.
    for (int type = 0; type < kNoChordType; ++type) {
      const bool minor = StyleTranspositionIsMinorType(type);
      // In tables 4 and 5 only the third of the source type, and in table 5 the sixth too, leave
      // class 1, whose offsets there are 0. The other intervals are thus kept as written.
      classes[4][type][minor ? 3 : 4] = classes[5][type][minor ? 3 : 4] = 0;
      classes[5][type][minor ? 8 : 9] = 3;
    }

    constexpr int kClass4[] = {0, 0, 11, 11, 2, 2, 2, 0, 0, 0, 10, 10, 2, 2, 10, 11, 2,
                               0, 9, 10, 10, 10, 2, 10, 10, 1, 10, 3, 11, 10, 0, 0, 0, 0};
    constexpr int kClass5[] = {4, 4, 4, 4, 4, 4, 4, 4, 3, 3, 3, 3, 3, 3, 3, 3, 3,
                               3, 3, 4, 5, 4, 4, 4, 4, 4, 4, 4, 4, 4, 0, -1, 5, 2};
    constexpr int kClass6[] = {7, 9, 7, 6, 7, 11, 9, 8, 7, 9, 7, 6, 7, 10, 5, 7, 11,
                               6, 6, 7, 7, 6, 10, 6, 9, 10, 8, 10, 8, 8, 0, 7, 7, 7};
    constexpr int kClass8[] = {7, 7, 7, 7, 7, 7, 7, 8, 7, 7, 7, 6, 7, 7, 7, 7, 7,
                               6, 6, 7, 7, 6, 7, 7, 7, 7, 7, 7, 8, 8, 0, 7, 7, 7};
    for (int type = 0; type < kNoChordType; ++type) {
      const std::vector<int> tones = TonesOf(type);
      const Row nearestTone = NearestRow(tones);
      const Row nearestScale = NearestRow(StyleTranspositionIsMinorType(type) ? std::vector<int>{0, 2, 3, 5, 7} : std::vector<int>{0, 2, 4, 7, 9});
      const Row semitoneDown = SemitoneDownRow(tones);
      for (const int table : {1, 3}) {
        offsets[table][0][type] = nearestTone;
        offsets[table][1][type] = nearestScale;
        offsets[table][2][type] = semitoneDown;
      }
      offsets[2][1][type] = nearestScale;
      offsets[2][2][type] = semitoneDown;
      offsets[2][4][type] = TargetRow(kClass4[type], -4);
      // Type 31 has only the tones 0 and 7, so its row leads to the nearer of the two, and the -1
      // at that place in kClass5 is not used.
      offsets[2][5][type] = type == 31 ? Row{0, -1, -2, -3, 3, 2, 1, 0, -1, -2, 2, 1} : TargetRow(kClass5[type], -4);
      offsets[2][6][type] = TargetRow(kClass6[type], -4);
      offsets[2][7][type] = TargetRow(0, -6);
      offsets[2][8][type] = TargetRow(kClass8[type], -6);
      const bool minor = StyleTranspositionIsMinorType(type);
      offsets[4][0][type] = offsets[5][0][type] = TargetRow(minor ? 3 : 4, -6);
      offsets[5][3][type] = TargetRow(minor ? 8 : 9, -6);
    }
    // Must come after the loop, which sets this entry to +1 (from 6 up to 7); it now leads down to
    // 5.
    offsets[2][1][26][6] = -1;
  }
};

const StyleTranspositionTables& TheTables() {
  static const StyleTranspositionTables tables;
  return tables;
}

// Built before playback can start, so the first lookup on the playback thread finds them ready.
[[maybe_unused]] const StyleTranspositionTables& kBuiltAtStart = TheTables();

} // namespace

int TranspositionClass(int table, int sourceType, int interval) {
  // Source type and table number come straight from the style file's bytes, so this check keeps
  // odd values from indexing outside the tables.
  if (table < 0 || table >= kTables || sourceType < 0 || sourceType >= kTypes || interval < 0 || interval > 11) return 0;
  return TheTables().classes[table][sourceType][interval];
}

int TranspositionOffset(int table, int noteClass, int type, int interval) {
  if (table < 0 || table >= kTables || noteClass < 0 || noteClass >= kClasses || type < 0 || type >= kTypes ||
      interval < 0 || interval > 11)
    return 0;
  return TheTables().offsets[table][noteClass][type][interval];
}

// Rule 0 example with table 4, source root 0 and source type 0: note 64 has interval 4 and class
// 0. For root 9 and type 8 the offset is -1, so the result is 64 - 1 + 9 = 72. A rule other than 0
// and 1 leaves the note as written, apart from the limits.
bool TransposeStyleNote(const StylePartTable& part, std::uint32_t chord, int note, bool rootPlacement, int* out) {
  const int root = static_cast<int>(chord >> 24 & 0xFF);
  const int type = static_cast<int>(chord >> 16 & 0xFF);
  const int bass = static_cast<int>(chord >> 8 & 0xFF);
  const int bassType = static_cast<int>(chord & 0xFF);
  if (!part.PlaysWith(root, type)) return false;
  const int sourceRoot = part.sourceRoot;
  const bool bassTable = part.table == 3;
  const bool onBass = bass < 12 && bassType == 127;
  int n = note;
  if (part.rule == 0) {
    if (bassTable && onBass) {
      // Over a separate bass note the pattern's own pitch is dropped and only its octave kept:
      // note 43 with bass 4 gives 40.
      n = bass + 12 * (note / 12);
    } else {
      // The added octave keeps `x` from going negative for a note below the source root: note 5
      // with source root 7 gives 10.
      int x = note - sourceRoot + (note < sourceRoot ? 12 : 0);
      if (bassTable && rootPlacement) x = 12 * (x / 12);
      const int i = ((x % 12) + 12) % 12;
      const int d = TranspositionClass(part.table, part.sourceType, i);
      n = x + TranspositionOffset(part.table, d, type, i) + root;
    }
    if (root > part.highKey) n -= 12;
  } else if (part.rule == 1) {
    const int k = note % 12;
    int d = TranspositionClass(part.table, part.sourceType, (k - sourceRoot + 12) % 12);
    if (d >= 4 && d <= 6) {
      // Classes 4 to 6 change places as the root moves, which keeps notes close to their written
      // pitch. A move of -1 to 2 semitones leaves the class, 3 to 6 lowers it by one and 7 to 10
      // by two, wrapping from 4 to 6. With table 2 and source type 0, note 64 over source root 0
      // has class 5; for root 5 and type 0 it becomes 4, and the offset +1 gives 65, the new root.
      d -= ((root - sourceRoot + 13) % 12 + 12) % 12 / 4;
      if (d < 4) d += 3;
    } else if (d == 7 || d == 8) {
      // Classes 7 and 8 swap when the root has moved by 4 to 9 semitones.
      if (((root - sourceRoot + 14) % 12 + 12) % 12 >= 6) d -= 1;
      if (d < 7) d += 2;
    }
    // The class came from the interval above the source root, but the offset is looked up by the
    // interval above the current root, because the note itself has not been moved.
    n = note + TranspositionOffset(part.table, d, type, ((k - root) % 12 + 12) % 12);
    if (bassTable) {
      if (rootPlacement) n = root + 12 * (n / 12);
      else if (((n % 12) + 12) % 12 == root && onBass) n = bass + 12 * (n / 12);
    }
  }
  // Rounds up to whole octaves: 80 with a high limit of 67 drops by two octaves to 56. The low
  // limit is applied last and wins when the range is narrower than an octave: with a low limit of
  // 60, that 56 becomes 68.
  if (n > part.highLimit) n -= 12 * ((n - part.highLimit + 11) / 12);
  if (n < part.lowLimit) n += 12 * ((part.lowLimit - n + 11) / 12);
  *out = n & 127;
  return true;
}

} // namespace arranger
