/*
 * Cleans song titles and credits and breaks them into lines for a given pixel width. CleanInfoText
 * prepares the text that BreakTitle and BreakCredit expect; these hand it to BreakInto, which asks
 * a break finder for cuts until each line fits or cannot be shortened. The finders try marks in
 * order of preference and fall back to accumulated character widths. Positions are byte offsets,
 * and marks are compared only where a character starts, so the second byte of a two-byte character
 * is not taken for a mark.
 */
#include "plugins/lyrics/SongInfoText.h"

#include "plugins/lyrics/CodePageText.h"

#include <array>
#include <optional>

namespace lyrics {

namespace {

// Japanese marks are stored as code page 932 bytes whatever the text's code page.
constexpr std::string_view kIdeographicSpace = "\x81\x40";
// Breaks fall after these marks, so the mark ends its line; with kSeparators the break falls
// before the mark, which then opens the next line.
constexpr std::array<std::string_view, 5> kTitleBreakAfter = {"\x81\x5E", "\x81\x42", "\x81\x41", "\x81\x43", ","};
constexpr std::array<std::string_view, 3> kSeparators = {"/", "\xA5", "\x81\x45"};
constexpr std::array<std::string_view, 2> kEditionMarks = {"\x81\x69\x83\x52\x81\x5B\x83\x68\x95\x74\x81\x6A",
                                                           "(\x83\x52\x81\x5B\x83\x68\x95\x74)"};
constexpr std::array<std::string_view, 2> kLabels1252 = {"Lyricist: ", "Composer: "};
constexpr std::array<std::string_view, 2> kLabels932 = {"\x8D\xEC\x8E\x8C: ", "\x8D\xEC\x8B\xC8: "};

struct SubtitleBracket {
  std::string_view closing;
  std::string_view opening;
  std::string_view stop;  ///< ends the search early; empty for none
};

// No closing mark occurs twice, so at most one row fits a title. Where opening and closing are
// equal, the nearest earlier occurrence counts as the opening.
constexpr std::array<SubtitleBracket, 23> kSubtitleBrackets = {{
    {"\x81\x60", "\x81\x60", {}}, {"\x81\x7C", "\x81\x7C", {}}, {"\x81\x6A", "\x81\x69", {}},
    {"\x81\x6E", "\x81\x6D", {}}, {"\x81\x84", "\x81\x83", {}}, {"\x81\x6C", "\x81\x6B", {}},
    {"\x81\x70", "\x81\x6F", {}}, {"\x81\x72", "\x81\x71", {}}, {"\x81\x74", "\x81\x73", {}},
    {"\x81\x76", "\x81\x75", {}}, {"\x81\x78", "\x81\x77", {}}, {"\x81\x7A", "\x81\x79", {}},
    {"\x81\x65", "\x81\x65", {}}, {"\x81\x66", "\x81\x65", "\x81\x66"},
    {"\x81\x67", "\x81\x67", {}}, {"\x81\x68", "\x81\x67", "\x81\x68"},
    {"-", "-", {}}, {"~", "~", {}}, {">", "<", {}}, {"}", "{", {}}, {"\"", "\"", {}},
    {"'", "'", {}}, {"`", "`", {}},
}};

// The byte offsets at which characters start.
std::vector<std::size_t> CharStarts(std::string_view text, int codePage) {
  // CharLength must give at least 1 at each position, or the loop would not advance.
  std::vector<std::size_t> starts;
  for (std::size_t at = 0; at < text.size(); at += CharLength(codePage, text, at)) starts.push_back(at);
  return starts;
}

// `at` may not exceed the text's size, since substr throws beyond it. Near the end substr returns
// fewer bytes, and the comparison simply fails.
bool At(std::string_view text, std::size_t at, std::string_view mark) {
  return text.substr(at, mark.size()) == mark;
}

template <class Marks>
std::optional<std::string_view> MarkAt(std::string_view text, std::size_t at, const Marks& marks) {
  for (std::string_view mark : marks) {
    if (At(text, at, mark)) return mark;
  }
  return std::nullopt;
}

// The first character start at which `mark` begins, or npos.
std::size_t FindMark(std::string_view text, std::string_view mark, int codePage, std::size_t from = 0) {
  for (std::size_t at : CharStarts(text, codePage)) {
    if (at >= from && At(text, at, mark)) return at;
  }
  return std::string_view::npos;
}

// Removes every "open...close" pair, first open to the first close after it, until none is left.
void RemovePairs(std::string& text, char open, char close, int codePage) {
  // Offsets are searched afresh each round because erase moves the text. Pairs do not nest:
  // "A(b(c)d)" loses "(b(c)" and becomes "Ad)", and a bracket without a partner stays.
  for (;;) {
    const std::size_t begin = FindMark(text, std::string_view(&open, 1), codePage);
    if (begin == std::string::npos) return;
    const std::size_t end = FindMark(text, std::string_view(&close, 1), codePage, begin + 1);
    if (end == std::string::npos) return;
    text.erase(begin, end + 1 - begin);
  }
}

bool IsWhite(std::string_view text, std::size_t at) {
  return text[at] == ' ' || text[at] == '\t' || At(text, at, kIdeographicSpace);
}

// Rules that look for a mark: the last position (at least 1) that `candidate` accepts, among
// the character starts before `limit`.
template <class Candidate>
std::optional<std::size_t> LastPosition(std::string_view text, const std::vector<std::size_t>& starts,
                                        std::size_t limit, Candidate candidate) {
  std::optional<std::size_t> found;
  for (std::size_t at : starts) {
    if (at >= limit) break;
    // Position 0 is refused because it would cut an empty line; a later match replaces an earlier
    // one.
    if (std::optional<std::size_t> position = candidate(text, at); position && *position >= 1) found = position;
  }
  return found;
}

// Before the character at which the accumulated width first exceeds `width`; one character at least.
std::size_t BreakByWidth(std::string_view text, int width, int codePage, const TextWidthFunction& measure) {
  int total = 0;
  const std::vector<std::size_t> starts = CharStarts(text, codePage);
  for (std::size_t i = 0; i < starts.size(); ++i) {
    const std::size_t length = CharLength(codePage, text, starts[i]);
    total += measure(text.substr(starts[i], length));
    // With characters 10 wide and a width of 25 the total reaches 30 at the third one, so the
    // break is at its start. A first character that is too wide alone is still taken, so that the
    // caller makes progress.
    if (total > width) return i == 0 ? length : starts[i];
  }
  return text.size();
}

std::optional<std::size_t> AfterMarks(std::string_view text, const std::vector<std::size_t>& starts,
                                      std::size_t limit, std::string_view mark) {
  return LastPosition(text, starts, limit, [mark](std::string_view t, std::size_t at) -> std::optional<std::size_t> {
    if (At(t, at, mark)) return at + mark.size();
    return std::nullopt;
  });
}

// The rules shared by titles and credits from the separator on; `text` is searched, nullopt
// when no rule finds a position.
std::optional<std::size_t> FindMarkBreak(std::string_view text, int codePage, bool slashFirst) {
  const std::vector<std::size_t> starts = CharStarts(text, codePage);
  if (starts.empty()) return std::nullopt;
  const std::size_t last = starts.back();  // "not counting the last character"
  // Searches up to the end, unlike the rules below: a break before a final mark still shortens the
  // line, while one after the last character would cut nothing.
  auto before = [&](auto marks) {
    return LastPosition(text, starts, text.size(), [&](std::string_view t, std::size_t at) -> std::optional<std::size_t> {
      if (MarkAt(t, at, marks)) return at;
      return std::nullopt;
    });
  };
  // For titles the last "/" wins even if another separator follows it; for credits the last
  // separator of any kind wins.
  if (slashFirst) {
    if (std::optional<std::size_t> position = before(std::array<std::string_view, 1>{"/"})) return position;
  }
  if (std::optional<std::size_t> position = before(kSeparators)) return position;
  if (std::optional<std::size_t> position = AfterMarks(text, starts, last, kIdeographicSpace)) return position;
  if (std::optional<std::size_t> position = AfterMarks(text, starts, last, " ")) return position;
  return LastPosition(text, starts, last, [codePage](std::string_view t, std::size_t at) -> std::optional<std::size_t> {
    const auto byte = static_cast<std::uint8_t>(t[at]);
    // Opening brackets are left out so that they stay with the text they enclose.
    if (CharLength(codePage, t, at) == 1 && byte != '(' && byte != '[' && IsSingleBytePunct(codePage, byte)) return at + 1;
    return std::nullopt;
  });
}

using BreakFunction = std::size_t (*)(std::string_view, int, int, const TextWidthFunction&);

// Lines of `text`: each cut at the break (again while still too wide) and taken off the
// front, until the rest fits.
void BreakInto(std::vector<std::string>& lines, std::string_view text, int width, int codePage,
               const TextWidthFunction& measure, BreakFunction findBreak) {
  // With one unit per character and a width of 4, "aaa bbb ccc" is cut to "aaa bbb ", then to "aaa
  // "; the rest gives "bbb " and "ccc". Spaces at a break stay on the line.
  while (!text.empty() && measure(text) > width) {
    std::string_view line = text;
    do {
      const std::size_t cut = findBreak(line, width, codePage, measure);
      // A cut at 0 or at the end shortens nothing, so the line is accepted although it is too
      // wide.
      if (cut == 0 || cut >= line.size()) break;
      line = line.substr(0, cut);
    } while (measure(line) > width);
    if (line.size() == text.size()) break;  // nothing shorter can be cut: the rest is one line
    lines.emplace_back(line);
    text.remove_prefix(line.size());
  }
  // Runs for empty input as well, which therefore gives one empty line.
  lines.emplace_back(text);
}

} // namespace

std::string CleanInfoText(std::string_view text, int codePage) {
  std::string cut(text);
  for (std::string_view mark : kEditionMarks) {
    if (const std::size_t at = FindMark(cut, mark, codePage); at != std::string::npos) {
      // Everything from the mark to the end goes, not just the mark.
      cut.erase(at);
      break;
    }
  }
  if (codePage == kCodePageJapanese) {
    RemovePairs(cut, '(', ')', codePage);
    RemovePairs(cut, '[', ']', codePage);
  }
  std::string out;
  bool afterWhite = false;
  for (std::size_t at = 0; at < cut.size();) {
    const std::size_t length = CharLength(codePage, cut, at);
    const bool white = IsWhite(cut, at);
    // A run of white space keeps only its first character: "a\t b" becomes a, four spaces, b,
    // while a space followed by a tab leaves one space.
    if (!(white && afterWhite)) {
      if (cut[at] == '\t') {
        out.append("    ");
      } else {
        out.append(cut, at, length);
      }
    }
    afterWhite = white;
    at += length;
  }
  return out;
}

// Splits only when the last character is a closing mark and its opening is found further left:
// "Song -Live-" becomes "Song " and "-Live-". Otherwise the title is unchanged and the subtitle
// empty.
void SplitSubtitle(std::string& title, std::string& subtitle, int codePage) {
  subtitle.clear();
  const std::vector<std::size_t> starts = CharStarts(title, codePage);
  if (starts.size() < 2) return;
  const std::size_t last = starts.back();
  const SubtitleBracket* bracket = nullptr;
  for (const SubtitleBracket& candidate : kSubtitleBrackets) {
    if (title.substr(last) == candidate.closing) {
      bracket = &candidate;
      break;
    }
  }
  if (!bracket) return;
  // Runs from the second-last character down to the second; the first is left out so that the
  // title cannot become empty.
  for (std::size_t i = starts.size() - 1; i-- > 1;) {
    const std::size_t at = starts[i];
    // A stop mark also splits the title where it stands, just as an opening does.
    if (At(title, at, bracket->opening) || (!bracket->stop.empty() && At(title, at, bracket->stop))) {
      subtitle = title.substr(at);
      title.erase(at);
      return;
    }
  }
}

std::size_t FindTitleBreak(std::string_view text, int width, int codePage, const TextWidthFunction& measure) {
  const std::vector<std::size_t> starts = CharStarts(text, codePage);
  if (!starts.empty()) {
    const std::size_t last = starts.back();
    std::optional<std::size_t> found;
    for (std::string_view mark : kTitleBreakAfter) {
      std::optional<std::size_t> position = AfterMarks(text, starts, last, mark);
      // The furthest of these marks wins, whatever their order in the table. They come before all
      // other rules: "a,b/c" breaks after the comma, not at the slash.
      if (position && (!found || *position > *found)) found = position;
    }
    if (found) return *found;
  }
  if (std::optional<std::size_t> position = FindMarkBreak(text, codePage, true)) return *position;
  return BreakByWidth(text, width, codePage, measure);
}

// The label is kept out of the search, or its own space could become the break. In "Lyricist: Ann
// Bee" the label has 10 bytes and the break in "Ann Bee" is at 4, so the result is 14.
// Continuation lines have no label and are searched whole.
std::size_t FindCreditBreak(std::string_view text, int width, int codePage, const TextWidthFunction& measure) {
  std::size_t labelLength = 0;
  const auto& labels = codePage == kCodePageJapanese ? kLabels932 : kLabels1252;
  if (codePage == kCodePageJapanese || codePage == kCodePageWestern) {
    if (std::optional<std::string_view> label = MarkAt(text, 0, labels)) labelLength = label->size();
  }
  if (std::optional<std::size_t> position = FindMarkBreak(text.substr(labelLength), codePage, false)) {
    return *position + labelLength;
  }
  return BreakByWidth(text, width, codePage, measure);
}

std::vector<std::string> BreakTitle(std::string_view cleanedTitle, int width, int codePage,
                                    const TextWidthFunction& measure) {
  std::vector<std::string> lines;
  // A title that fits stays whole, subtitle included; only one that is too wide is split, and its
  // subtitle then starts a line of its own.
  if (measure(cleanedTitle) <= width) {
    lines.emplace_back(cleanedTitle);
    return lines;
  }
  std::string title(cleanedTitle);
  std::string subtitle;
  SplitSubtitle(title, subtitle, codePage);
  BreakInto(lines, title, width, codePage, measure, &FindTitleBreak);
  if (!subtitle.empty()) BreakInto(lines, subtitle, width, codePage, measure, &FindTitleBreak);
  return lines;
}

std::vector<std::string> BreakCredit(std::string_view cleanedCredit, int width, int codePage,
                                     const TextWidthFunction& measure) {
  std::vector<std::string> lines;
  BreakInto(lines, cleanedCredit, width, codePage, measure, &FindCreditBreak);
  return lines;
}

} // namespace lyrics
