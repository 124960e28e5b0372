/*
 * Builds a tree of named nodes by recursing through ini sections. Where "Node" is non-zero, a
 * value is both a child's name and the section that holds its children; elsewhere it splits at the
 * first comma into name and data.
 */
#include "devicedb/rigbook/SysexTemplateIniReader.h"

#include <algorithm>

namespace devicedb {

TemplateNode SysexTemplateIniReader::Read() const {
  TemplateNode root;
  std::vector<std::string> path;
  Fill(root, "Templates", path);
  return root;
}

void SysexTemplateIniReader::Fill(TemplateNode& node, const std::string& section,
                                  std::vector<std::string>& path) const {
  const bool onPath = std::any_of(path.begin(), path.end(),
                                  [&](const std::string& p) { return EqualNoCase(p, section); });
  if (onPath) return;
  path.push_back(section);
  const bool folders = m_source.Int(section, "Node", 0) != 0;
  // The first missing or empty key ends the list: keys 0, 1 and 3 give two children.
  for (int n = 0;; ++n) {
    const std::string value = m_source.String(section, std::to_string(n));
    if (value.empty()) break;
    TemplateNode child;
    const std::size_t comma = value.find(',');
    if (!folders && comma != std::string::npos) {
      child.name = value.substr(0, comma);
      child.data = value.substr(comma + 1);
    } else {
      child.name = value;
    }
    node.children.push_back(std::move(child));
  }
  if (folders) {
    for (TemplateNode& child : node.children) Fill(child, child.name, path);
  }
  // Taking the section off again lets sibling folders share a section; only an ancestor's name is
  // refused.
  path.pop_back();
}

} // namespace devicedb
