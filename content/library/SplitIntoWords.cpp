#include "content/library/SplitIntoWords.h"

namespace library {

bool IsWordDelimiter(char16_t unit) {
  static constexpr std::u16string_view kDelimiters = u" !$%^&_+-*/=(){}[]~#@':;<>,.?|\"\t\n\\";
  static_assert(kDelimiters.size() == 34);
  return kDelimiters.find(unit) != std::u16string_view::npos;
}

std::vector<std::u16string> SplitIntoWords(std::u16string_view text) {
  std::vector<std::u16string> words;
  std::size_t start = 0;
  while (start < text.size()) {
    while (start < text.size() && IsWordDelimiter(text[start])) {
      ++start;
    }
    std::size_t end = start;
    while (end < text.size() && !IsWordDelimiter(text[end])) {
      ++end;
    }
    if (end > start) {
      words.emplace_back(text.substr(start, end - start));
    }
    start = end;
  }
  return words;
}

} // namespace library
