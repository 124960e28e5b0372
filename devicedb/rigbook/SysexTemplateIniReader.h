#pragma once
// SysexTemplateIniReader: the tree of ready-made system exclusive messages of a
// SysexTemplate.ini (folders, then templates with their bytes as hexadecimal text), and the
// parse of such text into bytes.

#include "devicedb/SysexTemplates.h"
#include "devicedb/rigbook/IniSource.h"

#include <string>
#include <string_view>
#include <vector>

namespace devicedb {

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

} // namespace devicedb
