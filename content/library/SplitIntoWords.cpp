#include "content/library/SplitIntoWords.h"

#include "content/library/LibraryText.h"

#include <array>

namespace library {

namespace {

/// The maximal runs of units for which `inWord` holds, in text order.
template <class InWord>
std::vector<std::u16string> SplitRuns(std::u16string_view text, InWord inWord) {
  std::vector<std::u16string> words;
  std::size_t start = 0;
  while (start < text.size()) {
    while (start < text.size() && !inWord(text[start])) {
      ++start;
    }
    std::size_t end = start;
    while (end < text.size() && inWord(text[end])) {
      ++end;
    }
    if (end > start) {
      words.emplace_back(text.substr(start, end - start));
    }
    start = end;
  }
  return words;
}

} // namespace

bool IsWordDelimiter(char16_t unit) {
  static constexpr std::u16string_view kDelimiters = u" !$%^&_+-*/=(){}[]~#@':;<>,.?|\"\t\n\\";
  static_assert(kDelimiters.size() == 34);
  // Every delimiter is ASCII: a table of those answers for each unit of every word split
  // without a search of the list.
  static constexpr std::array<bool, 128> kIsDelimiter = [] {
    std::array<bool, 128> table{};
    for (const char16_t delimiter : kDelimiters) {
      table[delimiter] = true;
    }
    return table;
  }();
  return unit < kIsDelimiter.size() && kIsDelimiter[unit];
}

std::vector<std::u16string> SplitIntoWords(std::u16string_view text) {
  return SplitRuns(text, [](char16_t unit) { return !IsWordDelimiter(unit); });
}

std::vector<std::u16string> SplitSummaryWords(std::u16string_view text) {
  std::vector<std::u16string> words =
      SplitRuns(text, [](char16_t unit) { return unit == u'\'' || IsLetter(unit); });
  for (std::u16string& word : words) {
    word = ToLower(word);
  }
  return words;
}

} // namespace library
