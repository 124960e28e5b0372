#include "content/navigation/CatalogMerge.h"

#include "content/navigation/CatalogNodes.h"
#include "content/navigation/XPathSteps.h"
#include "content/schema/XPathSelect.h"

#include <cctype>
#include <cstring>
#include <vector>

namespace navigation {

namespace {

constexpr char kGroupNode[] = "Nerb:PackageGroupNode";
constexpr char kTitle[] = "Nerb:Title";
constexpr char kSortingKey[] = "Nerb:SortingKey";

bool IsNamed(const xmlNode* node, const char* qualifiedName) {
  return node->type == XML_ELEMENT_NODE && QualifiedName(node) == qualifiedName;
}

std::string Folded(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string SortKeyOf(xmlNodePtr node) {
  std::string key = ChildText(node, kSortingKey);
  return key.empty() ? ChildText(node, kTitle) : key;
}

/// Inserts a copy of `node` among `parent`'s children before the first child whose key (then,
/// for equal keys, title) sorts after the node's; at the end when there is none.
xmlNodePtr InsertSorted(xmlNodePtr parent, xmlNodePtr node) {
  const std::string key = SortKeyOf(node);
  const std::string title = ChildText(node, kTitle);
  for (xmlNodePtr child = parent->children; child; child = child->next) {
    if (child->type != XML_ELEMENT_NODE) continue;
    const int byKey = CompareSortText(SortKeyOf(child), key);
    if (byKey > 0 || (byKey == 0 && CompareSortText(ChildText(child, kTitle), title) > 0)) {
      return InsertCopyBefore(child, node);
    }
  }
  return AppendCopy(parent, node);
}

} // namespace

int CompareSortText(const std::string& a, const std::string& b) {
  return std::strcoll(Folded(a).c_str(), Folded(b).c_str());
}

bool MergeCodeList(xmlNodePtr catalogList, xmlNodePtr updateList, const std::string& keyName,
                   const EntryTime& defaultTime) {
  bool changed = false;
  std::vector<xmlNodePtr> entries;
  for (xmlNodePtr child = updateList->children; child; child = child->next) {
    if (child->type == XML_ELEMENT_NODE) entries.push_back(child);
  }
  for (xmlNodePtr entry : entries) {
    const xmlNodePtr match = schema::SelectSingleNode(catalogList, MakeAttributeStep(entry, keyName));
    const EntryTime time = ModificationTimeOr(entry, defaultTime);
    if (match != nullptr) {
      if (!(ModificationTimeOr(match, kEpochTime) < time)) continue;
      RemoveNode(match);
    }
    WriteModificationTime(AppendCopy(catalogList, entry), time);
    changed = true;
  }
  return changed;
}

bool MergePackageTree(xmlNodePtr catalogNode, xmlNodePtr updateNode, const EntryTime& defaultTime) {
  bool changed = false;
  for (xmlNodePtr node : schema::SelectNodes(updateNode, "Nerb:PackageGroupNode|Nerb:PackageNode")) {
    const bool group = IsNamed(node, kGroupNode);
    xmlNodePtr match = nullptr;
    if (group) {
      const std::string step = MakeTitleStep(node, kTitle);
      if (!step.empty()) {
        if (MergeDuplicateNodes(catalogNode, step)) changed = true;
        match = schema::SelectSingleNode(catalogNode, step);
      }
    } else if (const std::string step = MakeAttributeStep(node, "PackageCode"); !step.empty()) {
      match = schema::SelectSingleNode(catalogNode, step);
    }
    const EntryTime time = ModificationTimeOr(node, defaultTime);
    if (match == nullptr) {
      WriteModificationTime(InsertSorted(catalogNode, node), time);
      changed = true;
    } else if (group) {
      if (MergePackageTree(match, node, defaultTime)) changed = true;
    } else if (ModificationTimeOr(match, kEpochTime) < time) {
      WriteModificationTime(InsertCopyBefore(match, node), time);
      RemoveNode(match);
      changed = true;
    }
  }
  return changed;
}

bool MergeDuplicateNodes(xmlNodePtr parent, const std::string& path) {
  const EntryTime time = ModificationTimeOr(parent, kEpochTime);
  const std::vector<xmlNodePtr> nodes = schema::SelectNodes(parent, path);
  if (nodes.size() < 2) return false;
  for (std::size_t i = 1; i < nodes.size(); ++i) MergePackageTree(nodes.front(), nodes[i], time);
  for (std::size_t i = 1; i < nodes.size(); ++i) RemoveNode(nodes[i]);
  return true;
}

} // namespace navigation
