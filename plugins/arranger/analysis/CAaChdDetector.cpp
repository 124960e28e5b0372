/*
 * Matches the chord boxes and the melody against progression tables and collects the rows that fit
 * as candidates. Detect walks windows over the scenes through WindowWalk, SlotTest and TryGroup,
 * then lets ChordBoxPass add single chords. MakeSpans groups the result and must run after each
 * Detect, because spans hold plain pointers to candidates that the next Detect destroys. Chords in
 * turn point to key areas, so the key list must outlive both. Positions and lengths are fractions
 * counted in measures.
 */
#include "plugins/arranger/analysis/CAaChdDetector.h"

#include "plugins/arranger/analysis/ChordTones.h"
#include "plugins/arranger/analysis/ProgressionTables.h"

#include <algorithm>
#include <string>

namespace arranger {

namespace {

/// The levels of one group (4, 2 or 1 chords) of a mode, each with its tables in order.
using Levels = std::vector<std::vector<std::string>>;

// Levels are ordered by preference, since TryGroup stops after the first one that yields a
// candidate; tables inside one level are all tried. Mode 6 with 2 chords gives T6-2.1 first, then
// T6-2.2a together with T6-2.2b.
Levels GroupLevels(int mode, std::uint32_t chords) {
  const std::string m = std::to_string(mode);
  const auto t = [&](const std::string& suffix) { return "T" + m + "-" + suffix; };
  switch (mode) {
    case 0:
    case 2:
      return {{t(std::to_string(chords))}};
    case 1:
    case 3:
    case 4:
      if (chords == 4) return {{t("4.1")}, {t("4.2")}, {t("4.3")}, {t("4.4")}};
      return {{t(std::to_string(chords) + ".1")}, {t(std::to_string(chords) + ".2")}};
    case 5:
      if (chords == 4) return {{t("4")}};
      if (chords == 2) return {{t("2.1")}, {t("2.2")}};
      // Mode 5 shares the one-chord table of mode 6 instead of having its own name.
      return {{"T6-1"}};
    default:
      if (chords == 4)
        return {{t("4.1a"), t("4.1b")}, {t("4.2a"), t("4.2b"), t("4.2c")}, {t("4.3a"), t("4.3b"), t("4.3c")}};
      if (chords == 2) return {{t("2.1")}, {t("2.2a"), t("2.2b")}};
      return {{t("1")}};
  }
}

/// s / n, reduced.
CAaFrac Divide(const CAaFrac& s, std::uint32_t n) { return Reduced(s.GetNumerator(), s.GetDenominator() * n); }

/// p + k * l.
CAaFrac Advance(const CAaFrac& p, const CAaFrac& l, std::uint32_t k) {
  CAaFrac result(p);
  for (std::uint32_t i = 0; i < k; ++i) result.Add(l);
  return result;
}

void AddDistinct(PitchSet& set, int pc) {
  if (std::find(set.begin(), set.end(), pc) == set.end()) set.push_back(pc);
}

} // namespace

std::uint8_t RootByteOf(int pitchClass) {
  static constexpr std::uint8_t kBytes[12] = {0x31, 0x41, 0x32, 0x42, 0x33, 0x34,
                                              0x44, 0x35, 0x45, 0x36, 0x46, 0x37};
  // The double remainder brings negative values into range: -1 becomes 11 and gives 0x37.
  return kBytes[((pitchClass % 12) + 12) % 12];
}

CAaChdSymbol::CAaChdSymbol(int root_, int type_, const CAaKeyArea* key)
    : root(root_), type(type_), keyArea(key), rootByte(RootByteOf(root_)) {}

PitchSet CAaChdDetector::MelodySet(const CAaFrac& from, const CAaFrac& to) const {
  const BeatPosition a = BeatOf(*m_score, from);
  const BeatPosition b = BeatOf(*m_score, to);
  PitchSet set;
  for (const auto& note : m_score->GetNotesInRange(a.measure, a.beat, 0, b.measure, b.beat, 0))
    if (note->GetPitch() != kRestPitch) AddDistinct(set, note->GetPitchClass());
  return set;
}

// Relies on boxes in time order: it starts at the first box at or after the start and stops at the
// first that ends too late. A box reaching across either edge adds nothing, so a one-measure box
// at 1 is left out of the range 1 to 3/2.
PitchSet CAaChdDetector::BoxToneSet(const CAaFrac& from, const CAaFrac& to) const {
  PitchSet set;
  const auto first = std::find_if(m_boxes->begin(), m_boxes->end(),
                                  [&](const auto& box) { return FracLessOrEqual(from, box->position); });
  for (auto it = first; it != m_boxes->end(); ++it) {
    if (!FracLessOrEqual(FracSum((*it)->position, (*it)->length), to)) break;
    for (const CAaChdTone& tone : (*it)->tones) AddDistinct(set, tone.pitchClass);
  }
  return set;
}

// Each slot must begin exactly where a chord box begins, and that box may not be longer than the
// slot, though it may be shorter. Two measures from 5 in four slots need boxes at 5, 11/2, 6 and
// 13/2.
bool CAaChdDetector::SlotTest(const CAaFrac& p, const CAaFrac& s, std::uint32_t n,
                              std::uint32_t sceneEnd) const {
  if (FracSum(p, s).ToInt() > sceneEnd) return false;
  const CAaFrac l = Divide(s, n);
  for (std::uint32_t k = 0; k < n; ++k) {
    const CAaFrac pk = Advance(p, l, k);
    const auto box = std::find_if(m_boxes->begin(), m_boxes->end(),
                                  [&](const auto& b) { return b->position.Equal(pk); });
    if (box == m_boxes->end() || FracLess(l, (*box)->length)) return false;
    const CAaFrac meter = m_score->MeterAt(pk.ToInt());
    // Slots shorter than a measure are accepted just in these four meters.
    const bool splitsBeats = meter.EqualND(4, 4) || meter.EqualND(6, 8) || meter.EqualND(2, 4) || meter.EqualND(2, 2);
    if (!splitsBeats && FracLess(l, CAaFrac(1, 1))) return false;
  }
  return true;
}

// Gathers the melody and tones of the slots once, then tests the table rows against them. A row
// must have n chords and the key's mode, and its chord tones must fit in every slot.
void CAaChdDetector::TryGroup(int mode, std::uint32_t n, const CAaFrac& p, const CAaFrac& s,
                              const CAaKeyArea& key) {
  const CAaFrac l = Divide(s, n);
  std::vector<PitchSet> melody, tones;
  for (std::uint32_t k = 0; k < n; ++k) {
    const CAaFrac from = Advance(p, l, k);
    const CAaFrac to = FracSum(from, l);
    melody.push_back(MelodySet(from, to));
    tones.push_back(BoxToneSet(from, to));
  }
  const Levels levels = GroupLevels(mode, n);
  for (std::size_t level = 0; level < levels.size(); ++level) {
    const std::size_t before = m_candidates.size();
    for (const std::string& name : levels[level]) {
      for (const CAaChdPattern& row : ProgressionTable(name)) {
        if (row.ChordCount() != static_cast<int>(n) || row.Minor() != key.minor) continue;
        int tensionPasses = 0;
        bool accepted = true;
        for (std::uint32_t k = 0; k < n && accepted; ++k) {
          const ChordStep& c = row.Chords()[k];
          accepted = IsChordToneSet(tones[k], key.tonic, c.degree, c.type);
          const bool tension = PassesTensionTest(melody[k], key.tonic, c.degree, c.type);
          // In mode 0 the melody does not reject a row but scores it: three fitting slots out of
          // four give the value 3. In the other modes the melody must fit too, and the value is
          // the level number counted from 1.
          if (tension) ++tensionPasses;
          if (mode != 0) accepted = accepted && tension;
        }
        if (!accepted) continue;
        auto candidate = std::make_unique<CAaChdCandidate>(p, s, mode == 0 ? tensionPasses : static_cast<int>(level + 1));
        for (const ChordStep& c : row.Chords())
          candidate->chords.emplace_back(ChordRoot(key.tonic, c.degree), c.type, &key);
        m_candidates.push_back(std::move(candidate));
      }
    }
    // Compares with the count taken before this level, so candidates from earlier windows do not
    // end the search.
    if (m_candidates.size() > before) break;
  }
}

// Windows of one length lie end to end: a scene from 1 to 9 with length 4 gets windows at 1 and 5.
// The key at the window start applies to all its slots.
void CAaChdDetector::WindowWalk(int mode, const CAaFrac& s) {
  for (const auto& scene : m_scenes->Scenes()) {
    const std::uint32_t b = scene->endMeasure;
    CAaFrac p(scene->startMeasure, 1);
    do {
      if (FracSum(p, s).ToInt() > b) break;
      // A window in no key area (or of a key mode without table rows) gets no candidate.
      const CAaKeyArea* key = m_keys->AreaAt(p.ToInt());
      if (key) {
        // The three splits are tried independently, so one window can collect candidates with 4, 2
        // and 1 chords.
        for (std::uint32_t n : {4u, 2u, 1u})
          if (SlotTest(p, s, n, b)) TryGroup(mode, n, p, s, *key);
      }
      p.Add(s);
    } while (p.ToInt() < b);
  }
}

// Gives chord boxes candidates of their own, whatever the window grid. A row here has to pass the
// extended tone test as well as the melody test.
void CAaChdDetector::ChordBoxPass() {
  const auto table = ProgressionTable("T0-1");
  for (const auto& box : *m_boxes) {
    const CAaKeyArea* key = m_keys->AreaAt(box->position.ToInt());
    if (!key) continue;
    const CAaFrac end = FracSum(box->position, box->length);
    const PitchSet melody = MelodySet(box->position, end);
    const PitchSet tones = BoxToneSet(box->position, end);
    const auto add = [&](const CAaChdPattern& row) {
      auto candidate = std::make_unique<CAaChdCandidate>(box->position, box->length, 0);
      const ChordStep& c = row.Chords()[0];
      candidate->chords.emplace_back(ChordRoot(key->tonic, c.degree), c.type, key);
      m_candidates.push_back(std::move(candidate));
    };
    int accepted = 0;
    for (const CAaChdPattern& row : table) {
      if (row.Minor() != key->minor) continue;
      const ChordStep& c = row.Chords()[0];
      if (IsExtendedChordToneSet(tones, key->tonic, c.degree, c.type) &&
          PassesTensionTest(melody, key->tonic, c.degree, c.type)) {
        add(row);
        ++accepted;
      }
    }
    // With fewer than three hits, all rows of the key's mode are added so that there is a choice.
    // Rows accepted above are added a second time, and MakeSpans drops those repeats.
    if (accepted < 3 && !melody.empty())
      for (const CAaChdPattern& row : table)
        if (row.Minor() == key->minor) add(row);
  }
}

void CAaChdDetector::Detect(int mode) {
  m_candidates.clear();
  // The old candidates are already gone here, so missing input leaves an empty list and not an
  // outdated one.
  if (!m_score || !m_boxes || !m_keys || !m_scenes) return;
  mode = std::clamp(mode, 0, 7);
  for (const CAaFrac& s : {CAaFrac(4, 1), CAaFrac(2, 1), CAaFrac(1, 1), CAaFrac(1, 2)}) WindowWalk(mode, s);
  ChordBoxPass();
}

// Spans appear in the order in which their first candidate was found, not in time order. Ownership
// stays with the candidate list.
void CAaChdDetector::MakeSpans() {
  m_spans.clear();
  for (const auto& candidate : m_candidates) {
    const auto span = std::find_if(m_spans.begin(), m_spans.end(), [&](const auto& s) {
      return s->start.Equal(candidate->start) && s->length.Equal(candidate->length);
    });
    if (span == m_spans.end()) {
      m_spans.push_back(std::make_unique<CAaChdSpan>(candidate->start, candidate->length));
      m_spans.back()->candidates.push_back(candidate.get());
      continue;
    }
    const auto& c = candidate->chords;
    // Just one-chord candidates are compared, by root and type. The earlier one stays, so a chord
    // found by a window keeps its value when the box pass proposes it again with 0.
    const bool repeat = c.size() == 1 &&
        std::any_of((*span)->candidates.begin(), (*span)->candidates.end(), [&](const CAaChdCandidate* other) {
          return other->chords.size() == 1 && other->chords[0].root == c[0].root && other->chords[0].type == c[0].type;
        });
    if (!repeat) (*span)->candidates.push_back(candidate.get());
  }
}

} // namespace arranger
