#pragma once
// Templates of system exclusive messages: the tree both databases show in their template
// pages, the parse of template text into bytes, and the rule by which a message's bytes match
// a template whose "@" marks stand for changeable digits.

#include <string>
#include <string_view>
#include <vector>

namespace devicedb {

/// A folder (children, no data) or a template (data, no children).
struct TemplateNode {
  std::string name;
  std::string data;  ///< hexadecimal text, "@" before a changeable digit; empty for folders
  std::vector<TemplateNode> children;
};

/// The bytes of template text: hexadecimal digit pairs make bytes, a digit alone before a blank
/// or at the end makes a byte of its value, every other character is skipped.
std::string ParseTemplateData(std::string_view text);

/// `text` without its blanks.
std::string WithoutBlanks(std::string_view text);

/// The bytes as "%02X" each, run together.
std::string HexText(std::string_view bytes);

/// True when the template text `templateText` matches the value text `valueText` (both
/// compared without blanks and without regard to case): each "@" and the digit after it
/// stand for exactly one character of the value, the rest must be equal.
bool TemplateMatches(std::string_view templateText, std::string_view valueText);

} // namespace devicedb
