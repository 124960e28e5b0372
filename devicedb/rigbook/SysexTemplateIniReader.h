#pragma once
// SysexTemplateIniReader: the tree of ready-made system exclusive messages of a
// SysexTemplate.ini (folders, then templates with their bytes as hexadecimal text), and the
// parse of such text into bytes.

#include "devicedb/rigbook/IniSource.h"

#include <string>
#include <string_view>
#include <vector>

namespace devicedb {

/// A folder (children, no data) or a template (data, no children).
struct TemplateNode {
  std::string name;
  std::string data;  ///< hexadecimal text, empty for folders
  std::vector<TemplateNode> children;
};

class SysexTemplateIniReader {
 public:
  explicit SysexTemplateIniReader(IniSource source) : m_source(std::move(source)) {}

  /// The tree from section "Templates". A folder naming a section already on its path is
  /// listed without children, so the tree is finite.
  TemplateNode Read() const;

 private:
  void Fill(TemplateNode& node, const std::string& section,
            std::vector<std::string>& path) const;

  IniSource m_source;
};

/// The bytes of template text: hexadecimal digit pairs make bytes, a digit alone before a blank
/// or at the end makes a byte of its value, every other character is skipped.
std::string ParseTemplateData(std::string_view text);

} // namespace devicedb
