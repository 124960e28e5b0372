#pragma once
// The words of a sentence: the maximal runs of characters outside the 34 delimiters (blank,
// tab, line feed, backslash and punctuation such as '_', '-' and the apostrophe), in text
// order, case unchanged. A carriage return, digits and the back quote belong to words.

#include <string>
#include <string_view>
#include <vector>

namespace library {

/// Whether `unit` separates words.
bool IsWordDelimiter(char16_t unit);

/// The words of `text`; no empty words; a word that occurs twice is listed twice. [any thread]
std::vector<std::u16string> SplitIntoWords(std::u16string_view text);

/// The search words of a catalogue summary line: the maximal runs of letters and apostrophes,
/// lower-cased, in text order (so "stop-me" gives "stop" and "me", "Don't" gives "don't").
/// [any thread]
std::vector<std::u16string> SplitSummaryWords(std::u16string_view text);

} // namespace library
