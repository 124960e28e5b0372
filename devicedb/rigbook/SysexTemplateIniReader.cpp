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
  path.pop_back();
}

std::string ParseTemplateData(std::string_view text) {
  std::string bytes;
  int pending = -1;  // a high nibble waiting for its low one
  for (char raw : text) {
    const char c = raw >= 'a' && raw <= 'z' ? static_cast<char>(raw - 'a' + 'A') : raw;
    int nibble = -1;
    if (c >= '0' && c <= '9') nibble = c - '0';
    if (c >= 'A' && c <= 'F') nibble = c - 'A' + 10;
    if (nibble >= 0) {
      if (pending < 0) {
        pending = nibble;
      } else {
        bytes.push_back(static_cast<char>(pending * 16 + nibble));
        pending = -1;
      }
    } else if (c == ' ' && pending >= 0) {
      bytes.push_back(static_cast<char>(pending));
      pending = -1;
    }
  }
  if (pending >= 0) bytes.push_back(static_cast<char>(pending));
  return bytes;
}

} // namespace devicedb
