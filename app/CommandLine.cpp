/*
 * Packs an argument list into one line of text and unpacks it again; both functions rely on the
 * same blank and double-quote convention, so they must change together.
 */
#include "app/CommandLine.h"

#include <filesystem>

namespace app {

std::string JoinCommandLine(const std::vector<std::string>& arguments, const std::string& folder) {
  std::string line;
  for (const std::string& argument : arguments) {
    std::string text = argument;
    // With folder "/home/u", "x/../a b" becomes "/home/u/a b" and is then quoted for its blank.
    if (!text.empty() && text.front() != '-' && std::filesystem::path(text).is_relative())
      text = (std::filesystem::path(folder) / text).lexically_normal().string();
    if (!line.empty()) line += ' ';
    if (text.find(' ') != std::string::npos)
      line += '"' + text + '"';
    else
      line += text;
  }
  return line;
}

std::vector<std::string> SplitCommandLine(std::string_view line) {
  std::vector<std::string> arguments;
  std::string current;
  bool quoted = false, any = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      // A quote alone starts an argument, so "" yields an empty one, while repeated blanks yield
      // none.
      any = true;
    } else if (c == ' ' && !quoted) {
      if (any) arguments.push_back(std::move(current));
      current.clear();
      any = false;
    } else {
      current += c;
      any = true;
    }
  }
  if (any) arguments.push_back(std::move(current));
  return arguments;
}

} // namespace app
