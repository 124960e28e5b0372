#pragma once

#include <cstddef>
#include <string>

namespace chordrules {

/// The rule program's only value: a bracketed text term ("[0,[C,3],48]", "i3", "5/2", "(4/4)").
/// Every term holds at most kTermCapacity characters; longer texts are cut (see Bounded).
using Term = std::string;

/// Longest text a term keeps: the historical 2900-byte buffer less its zero byte.
inline constexpr std::size_t kTermCapacity = 2899;

/// The empty list "[]".
inline const Term kEmpty = "[]";

/// Cuts text after kTermCapacity characters, silently, and returns it. [any thread]
Term Bounded(std::string text);

/// printf-style formatting into a bounded term ("%d" integers, "%s" term texts). [any thread]
Term Fmt(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Reads a term as an integer: leading blanks, an optional sign and the decimal digits up to
/// the first other character; no digits read as 0 ("[]" is 0, "5/2" is 5). Values beyond the
/// int range saturate. [any thread]
int ReadInt(const Term& text);

/// True when text is the empty list "[]". [any thread]
inline bool IsEmpty(const Term& text) { return text == kEmpty; }

}  // namespace chordrules
