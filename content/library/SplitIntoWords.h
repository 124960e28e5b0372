#pragma once
// The words of a sentence: the maximal runs of characters outside the 34 delimiters (blank,
// tab, line feed, backslash and punctuation such as '_', '-' and the apostrophe), in text
// order, case unchanged. A carriage return, digits and the back quote belong to words.

#include "content/library/LibraryText.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace library {

/// Runs `visit(run)` for each maximal run of units of `text` for which `inWord` holds, in
/// text order, each run a view into `text`. [any thread]
template <class InWord, class Visit>
void ForEachRun(std::u16string_view text, InWord&& inWord, Visit&& visit) {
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
      visit(text.substr(start, end - start));
    }
    start = end;
  }
}

/// Whether `unit` separates words.
bool IsWordDelimiter(char16_t unit);

/// Runs `visit(word)` for each word of `text` (as SplitIntoWords lists them), each a view
/// into `text`. [any thread]
template <class Visit>
void ForEachWord(std::u16string_view text, Visit&& visit) {
  ForEachRun(text, [](char16_t unit) { return !IsWordDelimiter(unit); }, visit);
}

/// The words of `text`; no empty words; a word that occurs twice is listed twice. [any thread]
std::vector<std::u16string> SplitIntoWords(std::u16string_view text);

/// Runs `visit(word)` for each search word of a catalogue summary line: the maximal runs of
/// letters and apostrophes, in text order, case unchanged (so "stop-me" gives "stop" and "me",
/// "Don't" gives "Don't"), each a view into `text`. [any thread]
template <class Visit>
void ForEachSummaryWord(std::u16string_view text, Visit&& visit) {
  ForEachRun(text, [](char16_t unit) { return unit == u'\'' || IsLetter(unit); }, visit);
}

} // namespace library
