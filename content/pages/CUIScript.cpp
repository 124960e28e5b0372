#include "content/pages/CUIScript.h"

#include "content/navigation/XPathSteps.h"
#include "content/pages/ComponentCatalog.h"
#include "content/schema/CNodeException.h"
#include "content/schema/DomError.h"
#include "content/schema/XPathSelect.h"
#include "content/schema/XmlDocument.h"
#include "platform/storage/AtomicFile.h"

namespace pages {

namespace {

using navigation::AttributeOf;
using navigation::NodeText;

std::string SelectedText(xmlNodePtr context, const std::string& path) {
  const xmlNodePtr node = schema::SelectSingleNode(context, path);
  return node ? NodeText(node) : std::string();
}

void AddComponentParameters(ParameterTable& table, xmlNodePtr component, xmlNodePtr loadPlugin) {
  AddCategoryParameter(table, component);
  // The menu file's own values win over the catalogue's.
  for (xmlNodePtr param : schema::SelectNodes(loadPlugin, "PARAM")) {
    const auto name = AttributeOf(param, "name");
    const auto value = AttributeOf(param, "value");
    if (name && value) AddParameter(table, *name, *value);
  }
  AddFloatingParameters(table, component);
}

} // namespace

std::optional<ComponentRecord> ReadPluginRecord(xmlNodePtr loadPlugin, xmlNodePtr componentList) {
  const auto guid = AttributeOf(loadPlugin, "GUID");
  if (!guid) return std::nullopt;
  const auto clsid = com::ParseGuid("{" + *guid + "}");
  const xmlNodePtr component = clsid ? FindComponent(componentList, *guid) : nullptr;
  if (!component) return std::nullopt;
  ComponentRecord record;
  record.clsid = *clsid;
  if (const xmlNodePtr title = schema::SelectSingleNode(component, "Nerb:Title")) record.title = NodeText(title);
  AddComponentParameters(record.parameters, component, loadPlugin);
  AddParameter(record.parameters, "frametitle", record.title.value_or(std::string()));
  return record;
}

bool CUIScript::Load(const std::string& path, xmlNodePtr componentList) {
  std::vector<std::uint8_t> bytes;
  if (FAILED(storage::ReadFileContent(path, bytes))) return false;
  return Parse(std::string(bytes.begin(), bytes.end()), path, componentList);
}

bool CUIScript::Parse(const std::string& text, const std::string& name, xmlNodePtr componentList) {
  schema::XmlDocumentPtr document;
  try {
    document = schema::XmlDocument::Parse(text, name);
  } catch (const schema::CNodeException&) {
    return false;
  } catch (const schema::DomError&) {
    return false;
  }
  std::vector<UIScriptEntry> entries;
  for (xmlNodePtr action : schema::SelectNodes(reinterpret_cast<xmlNodePtr>(document->Get()), "NERBMENUSCRIPT/ACTION")) {
    const auto title = AttributeOf(action, "title");
    if (!title) continue;
    UIScriptEntry entry;
    entry.title = *title;
    entry.menu = AttributeOf(action, "menu").value_or(std::string());
    entry.url = SelectedText(action, "NAVIGATE/@url");
    entry.action = SelectedText(action, "PROGRAMACTION/@name");
    for (xmlNodePtr loadPlugin : schema::SelectNodes(action, "LOADPLUGIN"))
      if (auto record = ReadPluginRecord(loadPlugin, componentList)) entry.plugins.push_back(std::move(*record));
    entries.push_back(std::move(entry));
  }
  m_entries = std::move(entries);
  return true;
}

} // namespace pages
