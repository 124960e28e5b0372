#pragma once
// The entries of a menu file: each ACTION of the root NERBMENUSCRIPT is one menu item or
// button, saying which page plug-ins it loads, which page it opens and which program action it
// runs. An element that lacks what it needs (an ACTION without a title, a LOADPLUGIN without a
// class the component list knows, a PARAM without name or value) is skipped. [UI thread]

#include "content/pages/ComponentRecord.h"

#include <libxml/tree.h>

#include <cstdint>
#include <string>
#include <vector>

namespace pages {

struct UIScriptEntry {
  std::string title;
  std::string menu;                      ///< the menu-bar menu, or a special name; may be empty
  std::vector<ComponentRecord> plugins;  ///< one per LOADPLUGIN, in document order
  std::string url;                       ///< empty without NAVIGATE
  std::string action;                    ///< empty without PROGRAMACTION
  std::uint32_t commandId = 0;           ///< assigned by the menu builder
};

class CUIScript {
 public:
  virtual ~CUIScript() = default;

  /// Reads the menu file at `path`; `componentList` is the component list's root element
  /// (null: no LOADPLUGIN can be resolved). A file that cannot be read or parsed leaves the
  /// entries as they were and answers false.
  bool Load(const std::string& path, xmlNodePtr componentList);
  /// Reads a menu script from `text`, as Load does.
  bool Parse(const std::string& text, const std::string& name, xmlNodePtr componentList);

  std::vector<UIScriptEntry>& Entries() { return m_entries; }
  const std::vector<UIScriptEntry>& Entries() const { return m_entries; }

 private:
  std::vector<UIScriptEntry> m_entries;
};

/// The record of one LOADPLUGIN element, or none when it names no known component.
std::optional<ComponentRecord> ReadPluginRecord(xmlNodePtr loadPlugin, xmlNodePtr componentList);

} // namespace pages
