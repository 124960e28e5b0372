#pragma once
// The texts of the song information page: cleaning (edition marks, bracketed notes and
// runs of white space removed) and breaking into lines of the page width, with the break
// rules of Western and Japanese titles and credits. Texts are bytes in the information code
// page (1252 or 932); searches in 932 text only consider character starts, so a trail byte
// that looks like a mark is never taken for one.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lyrics {

/// The width in pixels of a text in the information font.
using TextWidthFunction = std::function<int(std::string_view)>;

/// The text cut at the chord-edition mark, (932 only) without its "(...)" and then "[...]"
/// parts, with white space collapsed: a space, tab or ideographic space after white space
/// goes; any other tab becomes four spaces. [any thread]
std::string CleanInfoText(std::string_view text, int codePage);

/// Splits a title that ends with a closing mark at its opening mark (or stop mark), searched
/// backwards down to the second character: the subtitle is the text from that mark on and
/// `title` keeps the text before it. An empty subtitle when there is none. [any thread]
void SplitSubtitle(std::string& title, std::string& subtitle, int codePage);

/// Where a title line may end (bytes that stay on the line, at least one character): after a
/// break-after mark, before a separator, after a space or punctuation, else by width.
std::size_t FindTitleBreak(std::string_view text, int width, int codePage, const TextWidthFunction& measure);

/// The same for a credit (performer, lyricist, composer), whose label at the start is not
/// searched and stays on the first line.
std::size_t FindCreditBreak(std::string_view text, int width, int codePage, const TextWidthFunction& measure);

/// The cleaned title's lines: one when it fits, else the title and then its subtitle broken
/// into lines. [any thread]
std::vector<std::string> BreakTitle(std::string_view cleanedTitle, int width, int codePage,
                                    const TextWidthFunction& measure);

/// The cleaned credit's lines, at least one. [any thread]
std::vector<std::string> BreakCredit(std::string_view cleanedCredit, int width, int codePage,
                                     const TextWidthFunction& measure);

} // namespace lyrics
