/*
 * Turns progression texts into rows of chord steps and answers lookups by table name. The first
 * ProgressionTable call has BuildTables parse each text, major rows before minor ones, then derive
 * the T4 tables from T3 and the T7 tables from T6. ParseProgressionRows cuts a text at semicolons,
 * ParseRow expands the braces of one part and ParseChord reads one token. The finished map is
 * constant, so the spans handed out stay valid while the program runs.
 */
#include "plugins/arranger/analysis/ProgressionTables.h"

#include "plugins/arranger/analysis/internal/ProgressionText.h"

#include <map>
#include <optional>
#include <string>

namespace arranger {

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

/// "bVIIm7" -> (10, 10).
std::optional<ChordStep> ParseChord(std::string_view token) {
  int flat = 0;
  if (!token.empty() && token.front() == 'b') {
    flat = 1;
    token.remove_prefix(1);
  }
  // Of numerals that begin alike the longer must come first: with V ahead of VII, "VIIm" would
  // match V and leave "IIm", which is no known suffix.
  static constexpr std::pair<std::string_view, int> kNumerals[] = {
      {"VII", 11}, {"VI", 9}, {"IV", 5}, {"V", 7}, {"III", 4}, {"II", 2}, {"I", 0}};
  std::optional<int> degree;
  for (const auto& [numeral, value] : kNumerals) {
    if (token.starts_with(numeral)) {
      degree = value;
      token.remove_prefix(numeral.size());
      break;
    }
  }
  if (!degree) return std::nullopt;
  static constexpr std::pair<std::string_view, int> kTypes[] = {
      {"", 0},       {"add9", 4}, {"m", 8},     {"m7", 10},    {"m7b5", 11}, {"madd9", 12},
      {"m7(9)", 13}, {"mM7", 15}, {"7", 19},    {"7(9)", 22},  {"7(b9)", 25}};
  for (const auto& [suffix, type] : kTypes)
    if (token == suffix) return ChordStep{(*degree - flat + 12) % 12, type};
  return std::nullopt;
}

/// One row text, braces expanded into consecutive rows.
bool ParseRow(std::string_view row, int minor, std::vector<CAaChdPattern>& rows) {
  std::vector<std::vector<ChordStep>> prefixes(1);
  while (!(row = Trim(row)).empty()) {
    std::vector<std::string_view> choices;
    if (row.front() == '{') {
      const std::size_t close = row.find('}');
      if (close == std::string_view::npos) return false;
      std::string_view group = row.substr(1, close - 1);
      row.remove_prefix(close + 1);
      while (true) {
        const std::size_t bar = group.find('|');
        choices.push_back(Trim(group.substr(0, bar)));
        if (bar == std::string_view::npos) break;
        group.remove_prefix(bar + 1);
      }
    } else {
      const std::size_t space = row.find(' ');
      choices.push_back(row.substr(0, space));
      row.remove_prefix(space == std::string_view::npos ? row.size() : space);
    }
    std::vector<std::vector<ChordStep>> next;
    // With the prefixes in the outer loop, the last brace group varies fastest in the row order.
    for (const auto& prefix : prefixes) {
      for (std::string_view choice : choices) {
        const std::optional<ChordStep> chord = ParseChord(choice);
        if (!chord) return false;
        next.push_back(prefix);
        next.back().push_back(*chord);
      }
    }
    prefixes = std::move(next);
  }
  for (auto& chords : prefixes) rows.emplace_back(std::move(chords), minor);
  return true;
}

/// A table of mode 4 or 7 from its model of mode 3 or 6.
std::vector<CAaChdPattern> Derive(std::span<const CAaChdPattern> model, bool ninths) {
  std::vector<CAaChdPattern> rows;
  for (const CAaChdPattern& row : model) {
    std::vector<ChordStep> chords(row.Chords().begin(), row.Chords().end());
    for (ChordStep& c : chords) {
      if (!ninths) {
        if (c.type == 8) c.type = 12;
        else if (c.type == 10) c.type = 13;
      } else {
        // Type 19 ("7") alone depends on the row's key mode: it becomes 25 ("7(b9)") in minor and
        // 22 ("7(9)") in major.
        if (c.type == 0) c.type = 4;
        else if (c.type == 8) c.type = 12;
        else if (c.type == 19) c.type = row.Minor() ? 25 : 22;
      }
    }
    rows.emplace_back(std::move(chords), row.Minor());
  }
  return rows;
}

using Tables = std::map<std::string, std::vector<CAaChdPattern>, std::less<>>;

Tables BuildTables() {
  Tables tables;
  for (std::size_t i = 0; i < internal::kProgressionTextCount; ++i) {
    const internal::ProgressionText& text = internal::kProgressionTexts[i];
    std::vector<CAaChdPattern> rows;
    ParseProgressionRows(text.major, 0, rows);
    ParseProgressionRows(text.minor, 1, rows);
    tables.emplace(text.name, std::move(rows));
  }
  // Derived tables are collected aside so that the map does not grow under the loop that walks it.
  std::vector<std::pair<std::string, std::vector<CAaChdPattern>>> derived;
  for (const auto& [name, rows] : tables) {
    if (name[1] == '3') derived.emplace_back("T4" + name.substr(2), Derive(rows, false));
    if (name[1] == '6') derived.emplace_back("T7" + name.substr(2), Derive(rows, true));
  }
  for (auto& [name, rows] : derived) tables.emplace(std::move(name), std::move(rows));
  return tables;
}

} // namespace

bool ParseProgressionRows(std::string_view text, int minor, std::vector<CAaChdPattern>& rows) {
  while (!text.empty()) {
    const std::size_t semicolon = text.find(';');
    if (!ParseRow(text.substr(0, semicolon), minor, rows)) return false;
    if (semicolon == std::string_view::npos) break;
    text.remove_prefix(semicolon + 1);
  }
  return true;
}

std::span<const CAaChdPattern> ProgressionTable(std::string_view name) {
  static const Tables kTables = BuildTables();
  const auto found = kTables.find(name);
  if (found == kTables.end()) return {};
  return found->second;
}

} // namespace arranger
