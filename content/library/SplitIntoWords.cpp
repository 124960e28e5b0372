#include "content/library/SplitIntoWords.h"

#include <array>

namespace library {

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
  std::vector<std::u16string> words;
  ForEachWord(text, [&](std::u16string_view word) { words.emplace_back(word); });
  return words;
}

} // namespace library
