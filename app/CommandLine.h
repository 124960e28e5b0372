#pragma once
// The program's command line as a second copy hands it to the running one: one text, the
// arguments separated by blanks, an argument holding a blank in double quotes. Relative
// paths are made absolute in the sender's folder, since the receiver would resolve them in
// its own.

#include <string>
#include <string_view>
#include <vector>

namespace app {

/// Joins `arguments` (without the program name) into one line; every argument that does not
/// begin with '-' and is a relative path is taken relative to `folder`. [any thread]
std::string JoinCommandLine(const std::vector<std::string>& arguments, const std::string& folder);

/// Splits a line made by JoinCommandLine back into its arguments. [any thread]
std::vector<std::string> SplitCommandLine(std::string_view line);

} // namespace app
