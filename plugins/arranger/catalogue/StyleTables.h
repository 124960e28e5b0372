#pragma once
// The arranger's two style tables: the styles found on the machine (folder, file, name, tempo
// and meter texts, filled by the style catalogue) and the default style of each meter, read
// from "aaSTable.ini" (section "DefaultStyle", "DefaultStyle1" = "04/04:Pop" ...; a meter of
// "0" applies when none matches). Texts are code-page bytes as the files hold them.

#include <string>
#include <vector>

namespace arranger {

/// One style of the catalogue; the folder is the style's genre.
struct StyleListEntry {
  std::string folder;
  std::string fileName;
  std::string styleName;
  std::string tempoText;
  std::string meterText;
};

/// One line of the default-style table: the text left and right of its first ":".
struct StyleTableEntry {
  std::string left;
  std::string right;
};

class StyleTables {
 public:
  /// Reads the default-style table from the ini file at `path`; false when no line was read
  /// or a line has no ":" (the lines before it stay).
  bool LoadDefaultStyles(const std::string& path);
  void ClearDefaultStyles() { m_defaults.clear(); }
  /// The style for `meterText`: the first line of that meter, else the last "0" line met
  /// before one, else empty.
  std::string GetDefaultStyle(const std::string& meterText) const;

  /// The style catalogue, in the order it was found.
  std::vector<StyleListEntry>& Styles() { return m_styles; }
  /// The first style of `folder` named `styleName`; null when none.
  const StyleListEntry* FindByName(const std::string& styleName, const std::string& folder) const;
  /// The first style whose file is `fileName`; null when none.
  const StyleListEntry* FindByFile(const std::string& fileName) const;

 private:
  std::vector<StyleTableEntry> m_defaults;
  std::vector<StyleListEntry> m_styles;
};

} // namespace arranger
