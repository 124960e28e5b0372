#pragma once
// Name rules shared by the registry store and the ini files: names compare without regard to
// ASCII case (other bytes compare exactly, since names may be UTF-8 or legacy code pages).

#include <string>
#include <string_view>
#include <vector>

namespace registry {

/// True when `a` and `b` are equal ignoring ASCII case. [any thread]
bool NamesEqual(std::string_view a, std::string_view b);

/// Orders names by their ASCII upper-case bytes: negative, zero or positive. [any thread]
int CompareNames(std::string_view a, std::string_view b);

/// Longest key name in bytes.
inline constexpr std::size_t kMaxKeyNameBytes = 255;

/// Deepest key below a root; bounds the recursion of the tree's writer and destructor.
inline constexpr std::size_t kMaxKeyDepth = 512;

/// Splits a key path at backslashes into `parts` (appended). "" gives no parts; one trailing
/// backslash is accepted. False for an empty component, a name over kMaxKeyNameBytes or one
/// with a control character (it could not be stored in the text file), or more than
/// kMaxKeyDepth names in `parts`. [any thread]
bool SplitKeyPath(std::string_view path, std::vector<std::string>* parts);

/// True when `name` can name a value: no line break (the store file is line-based). [any thread]
bool IsValidValueName(std::string_view name);

}  // namespace registry
