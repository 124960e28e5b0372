/*
 * Finds the best fingering of a chord by trying every mix of muted, open and fretted strings that
 * stays on chord tones and within four frets. Search walks the strings recursively, and each
 * complete set of frets is checked for bass, tones and octave, given fingers, encoded and ranked.
 * Only the best rank so far is kept, so the result does not depend on the order of the walk.
 * FindForm runs one fresh search per chord; EncodeForm also serves frets and fingers that were
 * chosen elsewhere.
 */
#include "plugins/chordform/tools/FormSearch.h"

#include "plugins/chordform/FingeringForm.h"
#include "plugins/chordform/tools/ChordTones.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace chordform::tools {

namespace {

constexpr int kStrings = kStringCount;
constexpr int kHighestFret = 15;
constexpr int kFretSpan = 3;  // four rows of the diagram
constexpr int kIndexFinger = 2;
constexpr int kLittleFinger = 5;

int PitchClass(int note) { return note % 12; }

int OpenNote(int string) { return kOpenStringNotes[static_cast<std::size_t>(string)]; }

// Fingers for the frets: each fretted string its own finger from the index up, taken by fret
// and, on one fret, from the lower string; with more than four fretted strings the index lies
// across every string of the lowest fret, and no open or muted string may lie under it.
std::optional<std::array<int, kStrings>> AssignFingers(const std::array<int, kStrings>& frets) {
  std::vector<int> fretted;
  for (int s = 0; s < kStrings; ++s)
    if (frets[static_cast<std::size_t>(s)] > 0) fretted.push_back(s);
  // A lower-sounding string has the higher index, hence a > b on equal frets. Frets 0 1 0 2 3 x
  // give string 2 finger 2, string 4 finger 3 and string 5 finger 4.
  std::sort(fretted.begin(), fretted.end(), [&](int a, int b) {
    const int fa = frets[static_cast<std::size_t>(a)];
    const int fb = frets[static_cast<std::size_t>(b)];
    return fa != fb ? fa < fb : a > b;
  });
  std::array<int, kStrings> fingers{};
  std::size_t next = 0;
  int finger = kIndexFinger;
  if (fretted.size() > 4) {
    const int lowest = frets[static_cast<std::size_t>(fretted.front())];
    int first = kStrings;
    int last = -1;
    // Sorting has put the strings of the lowest fret at the front, so this run finds them all.
    // Frets 1 1 2 3 3 1 put the index on strings 6, 2 and 1, then fingers 3, 4 and 5 on strings 3,
    // 5 and 4.
    while (next < fretted.size() && frets[static_cast<std::size_t>(fretted[next])] == lowest) {
      first = std::min(first, fretted[next]);
      last = std::max(last, fretted[next]);
      fingers[static_cast<std::size_t>(fretted[next++])] = kIndexFinger;
    }
    // One string is no bar, and the four or more strings left would outnumber the three remaining
    // fingers.
    if (next < 2) return std::nullopt;
    for (int s = first; s <= last; ++s)
      if (frets[static_cast<std::size_t>(s)] <= 0) return std::nullopt;
    ++finger;
  }
  for (; next < fretted.size(); ++next) {
    if (finger > kLittleFinger) return std::nullopt;
    fingers[static_cast<std::size_t>(fretted[next])] = finger++;
  }
  return fingers;
}

// Smaller is better; the fields in the order of preference.
using Rank = std::tuple<bool, int, bool, int, int, int, FormBytes>;

class Search {
 public:
  // Root must be 0 to 11, as Consider compares it with a pitch class. An octave tone shares the
  // root's bit, which a mask cannot tell apart, so it is left out of the required tones and tested
  // by HasOctaveAbove.
  Search(int root, std::int32_t type, bool high, const FormBytes* lowForm)
      : m_root(root), m_tones(ChordTypeTones(type)), m_high(high), m_lowForm(lowForm) {
    for (int tone : m_tones) {
      m_toneMask |= 1u << PitchClass(root + tone);
      if (tone == kPerfectFifth && FifthMayBeLeftOut(type)) continue;
      if (tone != kOctave) m_required |= 1u << PitchClass(root + tone);
    }
    m_fifth = 1u << PitchClass(root + kPerfectFifth);
    m_needsOctave = std::find(m_tones.begin(), m_tones.end(), kOctave) != m_tones.end();
  }

  std::optional<FormBytes> Run() {
    // With no string fretted yet, 16 and 0 are neutral starts: the first fretted string sets both
    // limits to its own fret.
    if (!m_tones.empty()) Visit(0, kHighestFret + 1, 0);
    if (!m_best) return std::nullopt;
    return std::get<FormBytes>(*m_best);
  }

 private:
  bool IsTone(int note) const { return (m_toneMask >> PitchClass(note)) & 1u; }

  // Each branch writes its own string's entry before going deeper, so nothing has to be undone.
  // Open strings leave both limits unchanged and do not count towards the span.
  void Visit(int string, int lowestFret, int highestFret) {
    if (string == kStrings) {
      Consider();
      return;
    }
    const auto s = static_cast<std::size_t>(string);
    m_frets[s] = kMuted;
    Visit(string + 1, lowestFret, highestFret);
    if (!m_high && IsTone(OpenNote(string))) {
      m_frets[s] = 0;
      Visit(string + 1, lowestFret, highestFret);
    }
    for (int fret = 1; fret <= kHighestFret; ++fret) {
      const int low = std::min(lowestFret, fret);
      const int high = std::max(highestFret, fret);
      if (high - low > kFretSpan || !IsTone(OpenNote(string) + fret)) continue;
      m_frets[s] = fret;
      Visit(string + 1, low, high);
    }
  }

  void Consider() {
    int sounding = 0;
    int fretted = 0;
    int bass = 1000;
    int highestFret = 0;
    unsigned sounded = 0;
    int firstSounding = -1;
    int lastSounding = -1;
    for (int s = 0; s < kStrings; ++s) {
      const int fret = m_frets[static_cast<std::size_t>(s)];
      if (fret == kMuted) continue;
      const int note = OpenNote(s) + fret;
      ++sounding;
      if (fret > 0) ++fretted;
      // The bass is the lowest note, not the highest-numbered string, as a fretted string can
      // sound below its lower neighbour's note.
      bass = std::min(bass, note);
      highestFret = std::max(highestFret, fret);
      sounded |= 1u << PitchClass(note);
      if (firstSounding < 0) firstSounding = s;
      lastSounding = s;
    }
    if (sounding < 2 || PitchClass(bass) != m_root) return;
    if ((sounded & m_required) != m_required) return;
    if (m_needsOctave && !HasOctaveAbove(bass)) return;
    const auto fingers = AssignFingers(m_frets);
    if (!fingers) return;
    const FormBytes bytes = EncodeForm(m_frets, *fingers);
    if (m_lowForm && bytes == *m_lowForm) return;

    int innerMuted = 0;
    for (int s = firstSounding; s <= lastSounding; ++s)
      if (m_frets[static_cast<std::size_t>(s)] == kMuted) ++innerMuted;
    const int indexStrings =
        static_cast<int>(std::count(fingers->begin(), fingers->end(), kIndexFinger));
    // The fifth's bit is set for every chord, so the type's own tones are tested first; a "dim"
    // chord has no fifth to miss.
    const bool fifthLeftOut = (m_toneMask & m_fifth) && !(sounded & m_fifth);
    // Compared left to right, with false before true. The count of sounding strings is negated so
    // that more strings win, and the bytes at the end settle ties.
    const Rank rank{innerMuted > 0, highestFret, fifthLeftOut, -sounding, fretted, indexStrings,
                    bytes};
    if (!m_best || rank < *m_best) m_best = rank;
  }

  bool HasOctaveAbove(int bass) const {
    for (int s = 0; s < kStrings; ++s) {
      const int fret = m_frets[static_cast<std::size_t>(s)];
      if (fret == kMuted) continue;
      const int note = OpenNote(s) + fret;
      if (note >= bass + 12 && PitchClass(note) == m_root) return true;
    }
    return false;
  }

  int m_root;
  // Refers to the static tone table, which outlives the search.
  const std::vector<int>& m_tones;
  bool m_high;
  const FormBytes* m_lowForm;
  unsigned m_toneMask = 0;
  unsigned m_required = 0;
  unsigned m_fifth = 0;
  bool m_needsOctave = false;
  std::array<int, kStrings> m_frets{};
  std::optional<Rank> m_best;
};

} // namespace

// Fingers given for open or muted strings are dropped, so such values cannot make two equal forms
// differ.
FormBytes EncodeForm(const std::array<int, 6>& frets, const std::array<int, 6>& fingers) {
  FormBytes bytes{};
  for (int s = 0; s < kStrings; ++s) {
    const auto i = static_cast<std::size_t>(s);
    const bool muted = frets[i] == kMuted;
    bytes[2 * i] = muted ? 255 : static_cast<std::uint8_t>(OpenNote(s) + frets[i]);
    bytes[2 * i + 1] = muted || frets[i] == 0 ? 0 : static_cast<std::uint8_t>(fingers[i]);
  }
  return bytes;
}

std::optional<FormBytes> FindForm(int rootPitchClass, std::int32_t type, bool high,
                                  const FormBytes* lowForm) {
  return Search(rootPitchClass, type, high, lowForm).Run();
}

} // namespace chordform::tools
