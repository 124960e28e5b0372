/*
 * Picks a chord candidate for each span that has some, then gathers the spans that form the final
 * sequence. ChooseByValue or ChooseByLevel must run first, because SelectSpans reads the choice
 * they leave in each span. Both narrow the candidates by harmonic function at phrase starts and
 * ends, then prefer chords of one measure, then of half a measure, and fall back on the
 * candidates' values. Spans and candidates stay with the detector, and the selected list merely
 * points at them.
 */
#include "plugins/arranger/analysis/CAaAutoAssigner.h"

#include <algorithm>
#include <array>

namespace arranger {

namespace {

// The three type ranges do not overlap, and some numbers, such as 7 and 20, belong to none of
// them.
bool IsMajorType(int t) { return t >= 0 && t <= 6; }
bool IsMinorType(int t) { return t >= 8 && t <= 14; }
bool IsDominantType(int t) { return t == 19 || (t >= 22 && t <= 27); }

// Semitones from the tonic up to the root, 0 to 11. The remainder of a negative number is negative
// in C++, hence the added 12: root 2 and tonic 9 give -7, then 5.
int Degree(const CAaChdSymbol& chord, const CAaKeyArea& key) { return ((chord.root - key.tonic) % 12 + 12) % 12; }

// Accepts the tonic chord or the chord on the sixth degree, each with the type that fits the mode.
// Here and in the tests below, a null key gives false, so callers can pass the result of KeyOf
// directly.
bool IsTonic(const CAaChdSymbol& c, const CAaKeyArea* k) {
  if (!k) return false;
  const int d = Degree(c, *k);
  if (k->minor) return (d == 0 && IsMinorType(c.type)) || (d == 8 && IsMajorType(c.type));
  return (d == 0 && IsMajorType(c.type)) || (d == 9 && IsMinorType(c.type));
}

bool IsSubdominant(const CAaChdSymbol& c, const CAaKeyArea* k) {
  if (!k) return false;
  const int d = Degree(c, *k);
  // In minor, the second degree needs exactly type 11; the other minor types count only on the
  // fifth semitone.
  if (k->minor) return (d == 2 && c.type == 11) || (d == 5 && IsMinorType(c.type));
  return (d == 2 && IsMinorType(c.type)) || (d == 5 && IsMajorType(c.type));
}

bool IsDominant(const CAaChdSymbol& c, const CAaKeyArea* k) {
  if (!k) return false;
  return Degree(c, *k) == 7 && (IsDominantType(c.type) || (k->minor && IsMinorType(c.type)));
}

/// Degrees of the tonic group: the tonic, the third and the sixth.
std::array<int, 3> TonicGroupDegrees(const CAaKeyArea& k) {
  return k.minor ? std::array<int, 3>{0, 3, 8} : std::array<int, 3>{0, 4, 9};
}

// Looser than IsTonic: it compares the root alone, so a chord of any type on one of the three
// degrees passes.
bool IsTonicGroup(const CAaChdSymbol& c, const CAaKeyArea* k) {
  if (!k) return false;
  const auto degrees = TonicGroupDegrees(*k);
  return std::find(degrees.begin(), degrees.end(), Degree(c, *k)) != degrees.end();
}

bool IsWhole(const CAaFrac& f) { return f.IsInteger(); }

/// The first candidate of the highest value.
CAaChdCandidate* HighestValue(const std::vector<CAaChdCandidate*>& list) {
  CAaChdCandidate* best = nullptr;
  for (CAaChdCandidate* c : list)
    if (!best || c->value > best->value) best = c;
  return best;
}

/// The lowest positive value, the first of equals; the first candidate when none is positive.
CAaChdCandidate* ByLevel(const std::vector<CAaChdCandidate*>& list) {
  // Values of 0 or less count as no level. For 0, 3, 2, 2 the choice moves from 0 to 3 and then to
  // the first 2.
  if (list.empty()) return nullptr;
  CAaChdCandidate* current = list.front();
  for (CAaChdCandidate* c : list)
    if (c->value >= 1 && (current->value <= 0 || c->value < current->value)) current = c;
  return current;
}

// A candidate of a single measure is left out even if its chord fills it. The list order is kept,
// which matters because callers take the first entry.
std::vector<CAaChdCandidate*> MeasureChords(const std::vector<CAaChdCandidate*>& list) {
  std::vector<CAaChdCandidate*> out;
  for (CAaChdCandidate* c : list)
    if (c->length.ToInt() >= 2 && c->ChordLength().EqualND(1, 1)) out.push_back(c);
  return out;
}

std::vector<CAaChdCandidate*> HalfMeasureChords(const std::vector<CAaChdCandidate*>& list) {
  std::vector<CAaChdCandidate*> out;
  for (CAaChdCandidate* c : list)
    if (c->ChordLength().EqualND(1, 2)) out.push_back(c);
  return out;
}

} // namespace

const CAaKeyArea* CAaAutoAssigner::KeyOf(const CAaChdCandidate& c) const {
  return m_detector->Keys() ? m_detector->Keys()->AreaAt(c.start.ToInt()) : nullptr;
}

bool CAaAutoAssigner::IsPhraseStart(const CAaChdSpan& span) const {
  if (!IsWhole(span.start) || !m_detector->Scenes()) return false;
  const CAaSceneItem* scene = m_detector->Scenes()->SceneAt(span.start.ToInt());
  if (!scene) return false;
  // Phrases count from the scene's start, not from the song's: in a scene that starts at measure
  // 5, measures 5, 9 and 13 open a phrase.
  const std::int64_t offset = std::int64_t{span.start.ToInt()} - scene->startMeasure;
  return offset % 4 == 0;
}

bool CAaAutoAssigner::IsPhraseEnd(const CAaChdSpan& span) const {
  const CAaFrac end = span.End();
  if (!IsWhole(end) || !m_detector->Scenes()) return false;
  // Looked up by the span's start, because its end may already be the first measure of the next
  // scene.
  const CAaSceneItem* scene = m_detector->Scenes()->SceneAt(span.start.ToInt());
  if (!scene) return false;
  const std::int64_t offset = std::int64_t{end.ToInt()} - scene->startMeasure;
  return offset % 4 == 0;
}

bool CAaAutoAssigner::IsSceneEnd(const CAaChdSpan& span) const {
  const CAaFrac end = span.End();
  if (!IsWhole(end) || !m_detector->Scenes()) return false;
  const CAaSceneItem* scene = m_detector->Scenes()->SceneAt(span.start.ToInt());
  return scene && end.ToInt() == scene->endMeasure;
}

// Keeps candidates of two or more chords that open on the tonic, or that lead from a subdominant
// to the tonic group or a dominant. When none fits and the first candidate has one chord, a single
// tonic chord is tried. Failing that, the full list comes back, so the result is empty only for
// empty input.
CAaAutoAssigner::Candidates CAaAutoAssigner::OpeningSet(const Candidates& all) const {
  Candidates set;
  for (CAaChdCandidate* c : all) {
    const CAaKeyArea* k = KeyOf(*c);
    const CAaChdSymbol& first = c->chords.front();
    const CAaChdSymbol& last = c->chords.back();
    if ((IsTonic(first, k) && c->chords.size() >= 2) ||
        (!IsTonic(first, k) && IsSubdominant(first, k) && (IsTonicGroup(last, k) || IsDominant(last, k))))
      set.push_back(c);
  }
  if (set.empty() && !all.empty() && all.front()->chords.size() == 1) {
    const auto single = std::find_if(all.begin(), all.end(), [&](CAaChdCandidate* c) {
      return c->chords.size() == 1 && IsTonic(c->chords.front(), KeyOf(*c));
    });
    if (single != all.end()) set.push_back(*single);
  }
  return set.empty() ? all : set;
}

// Unlike OpeningSet, this may return an empty set; ChooseByValue then goes back to all candidates.
CAaAutoAssigner::Candidates CAaAutoAssigner::ClosingSet(const CAaChdSpan& span) const {
  Candidates set;
  for (CAaChdCandidate* c : span.candidates) {
    const CAaKeyArea* k = KeyOf(*c);
    const CAaChdSymbol& last = c->chords.back();
    // Also drops candidates without a key, so k can be dereferenced below.
    if (!IsTonicGroup(last, k)) continue;
    // The slot of the last chord: for a span ending at 8 with half-measure chords it runs from 7
    // 1/2 to 8. The chord's root must be among the tones found there.
    CAaFrac slotStart = span.End();
    slotStart.Sub(c->ChordLength());
    const PitchSet tones = m_detector->BoxToneSet(slotStart, span.End());
    for (int d : TonicGroupDegrees(*k)) {
      const int q = (k->tonic + d) % 12;
      if (last.root == q && std::find(tones.begin(), tones.end(), q) != tones.end()) {
        set.push_back(c);
        break;
      }
    }
  }
  return set;
}

// Tests the first chord at an opening and the last at a closing. Candidates of several chords come
// first, a single chord is the substitute, and the full list is the last resort.
CAaAutoAssigner::Candidates CAaAutoAssigner::LevelSet(const Candidates& all, bool opening) const {
  const auto passes = [&](CAaChdCandidate* c) {
    return IsTonicGroup(opening ? c->chords.front() : c->chords.back(), KeyOf(*c));
  };
  Candidates set;
  for (CAaChdCandidate* c : all)
    if (c->chords.size() >= 2 && passes(c)) set.push_back(c);
  if (set.empty() && !all.empty() && all.front()->chords.size() == 1) {
    const auto single = std::find_if(all.begin(), all.end(),
                                     [&](CAaChdCandidate* c) { return c->chords.size() == 1 && passes(c); });
    if (single != all.end()) set.push_back(*single);
  }
  return set.empty() ? all : set;
}

CAaChdCandidate* CAaAutoAssigner::TryList(const CAaChdSpan& span, const Candidates& list) const {
  if (list.size() == 1) return list.front();
  if (list.empty()) return nullptr;
  // The first group that is not empty decides. At a scene end it prefers a candidate closing in
  // the tonic group, but if it has none, its first entry wins and half-measure chords are not
  // tried.
  for (const Candidates& m : {MeasureChords(list), HalfMeasureChords(list)}) {
    if (m.empty()) continue;
    if (IsSceneEnd(span)) {
      const auto closing = std::find_if(m.begin(), m.end(), [&](CAaChdCandidate* c) {
        return IsTonicGroup(c->chords.back(), KeyOf(*c));
      });
      if (closing != m.end()) return *closing;
    }
    return m.front();
  }
  return HighestValue(list);
}

void CAaAutoAssigner::ChooseByValue() {
  for (auto& span : m_detector->Spans()) {
    const Candidates& all = span->candidates;
    if (all.empty()) continue;
    CAaChdCandidate* choice = nullptr;
    // OpeningSet leaves something to choose from here, so a span that both opens and closes a
    // phrase follows the opening rule.
    if (IsPhraseStart(*span)) choice = TryList(*span, OpeningSet(all));
    if (!choice && IsPhraseEnd(*span)) choice = TryList(*span, ClosingSet(*span));
    if (!choice) choice = TryList(*span, all);
    if (!choice) choice = HighestValue(all);
    span->chosen = choice;
  }
}

void CAaAutoAssigner::ChooseByLevel() {
  for (auto& span : m_detector->Spans()) {
    const Candidates& all = span->candidates;
    if (all.empty()) continue;
    const Candidates list = IsPhraseStart(*span) ? LevelSet(all, true)
                            : IsPhraseEnd(*span) ? LevelSet(all, false)
                                                 : all;
    if (list.size() == 1) {
      span->chosen = list.front();
      continue;
    }
    if (list.empty()) {
      span->chosen = ByLevel(all);
      continue;
    }
    Candidates m = MeasureChords(list);
    if (m.empty()) m = HalfMeasureChords(list);
    // Without chords of either length the lowest positive level wins, whereas ChooseByValue takes
    // the highest value.
    span->chosen = m.empty() ? ByLevel(list) : m.front();
  }
}

// Spans claim their place in the detector's order, so that order decides which of two competing
// spans stays. The list keeps the order of the claims and is not sorted by start.
void CAaAutoAssigner::SelectSpans() {
  m_selected.clear();
  for (auto& span : m_detector->Spans()) {
    const CAaChdCandidate* c = span->chosen;
    if (!c || c->ChordLength().ToInt() >= 2) continue;
    const CAaFrac end = span->End();
    // With 0 to 4 selected, a span from 2 to 4 lies inside and one from 3 to 5 runs over the end,
    // so both are dropped. One from 4 to 6 only touches the end and is kept.
    const bool covered = std::any_of(m_selected.begin(), m_selected.end(), [&](const CAaChdSpan* s) {
      const CAaFrac sEnd = s->End();
      const bool startsInside = FracLessOrEqual(s->start, span->start);
      const bool inside = startsInside && FracLessOrEqual(end, sEnd);
      const bool overlapsEnd = startsInside && FracLess(span->start, sEnd) && FracLess(sEnd, end);
      return inside || overlapsEnd;
    });
    if (!covered) m_selected.push_back(span.get());
  }
}

} // namespace arranger
