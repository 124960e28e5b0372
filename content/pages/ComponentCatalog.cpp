#include "content/pages/ComponentCatalog.h"

#include "content/navigation/XPathSteps.h"
#include "content/pages/TextCompare.h"
#include "content/schema/XPathSelect.h"

namespace pages {

namespace {

using navigation::AttributeOf;
using navigation::NodeText;

constexpr char kForceDock[] = "forcedock";

} // namespace

std::string ComponentGuidText(const GUID& guid) {
  const std::string braced = com::GuidToString(guid);
  return braced.substr(1, braced.size() - 2);
}

xmlNodePtr FindComponent(xmlNodePtr componentList, const std::string& guidText) {
  if (!componentList) return nullptr;
  // The class text may come from a menu file: it is quoted as an XPath literal, never spliced.
  return schema::SelectSingleNode(
      componentList, "descendant-or-self::Nerb:Component[@GUID=" + navigation::QuoteXPathLiteral(guidText) + "]");
}

void AddCategoryParameter(ParameterTable& table, xmlNodePtr component) {
  if (const xmlNodePtr code = schema::SelectSingleNode(component, "Nerb:ImplementedComponentCategory/@ComponentCategoryCode")) {
    const std::string name = "Category-" + NodeText(code);
    AddParameter(table, name, name);
  }
}

void AddFloatingParameters(ParameterTable& table, xmlNodePtr component) {
  for (xmlNodePtr value : schema::SelectNodes(
           component, "Nerb:ComponentParameter/Nerb:ComponentParameterValue[@Context='Floating' and @Required='True']")) {
    if (const auto code = AttributeOf(value->parent, "ComponentParameterCode")) AddParameter(table, *code, NodeText(value));
  }
}

std::vector<ComponentRecord> SelectComponents(xmlNodePtr componentList, ComponentSelection selection,
                                              const ComponentUsable& usable) {
  std::vector<ComponentRecord> records;
  if (!componentList) return records;
  for (xmlNodePtr component : schema::SelectNodes(componentList, "Nerb:Component")) {
    const auto guid = AttributeOf(component, "GUID");
    const auto clsid = guid ? com::ParseGuid("{" + *guid + "}") : std::nullopt;
    if (!clsid) continue;
    if (schema::SelectSingleNode(component, "Nerb:ComponentParameter[@ComponentParameterCode='RefreshParam']")) continue;
    const xmlNodePtr titleNode = schema::SelectSingleNode(component, "Nerb:Title");
    if (!titleNode) continue;
    const std::string title = NodeText(titleNode);
    if (selection == ComponentSelection::Tools && EqualsIgnoringCase(title, "Transport")) continue;
    ComponentRecord record;
    record.clsid = *clsid;
    record.title = title;
    AddCategoryParameter(record.parameters, component);
    AddFloatingParameters(record.parameters, component);
    AddParameter(record.parameters, "frametitle", title);
    const bool forceDocked = record.parameters.contains(kForceDock);
    if (forceDocked != (selection == ComponentSelection::ForceDocked)) continue;
    if (!usable(*clsid, *guid)) continue;
    records.push_back(std::move(record));
  }
  return records;
}

std::vector<std::string> SupportedActionCodes(xmlNodePtr configuration) {
  std::vector<std::string> codes;
  if (!configuration) return codes;
  for (xmlNodePtr code : schema::SelectNodes(configuration, "//Nerb:SupportedAction/@ActionCode"))
    codes.push_back(NodeText(code));
  return codes;
}

std::optional<std::string> ComponentTitle(xmlNodePtr componentList, const std::string& guidText) {
  const xmlNodePtr component = FindComponent(componentList, guidText);
  const xmlNodePtr title = component ? schema::SelectSingleNode(component, "Nerb:Title") : nullptr;
  if (!title) return std::nullopt;
  return NodeText(title);
}

} // namespace pages
