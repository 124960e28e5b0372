#include "content/navigation/CatalogMerge.h"

#include "content/navigation/CatalogNodes.h"
#include "content/navigation/XPathSteps.h"
#include "content/schema/DomError.h"
#include "content/schema/XPathSelect.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <iterator>
#include <optional>
#include <unordered_map>
#include <vector>

namespace navigation {

namespace {

constexpr char kGroupNode[] = "Nerb:PackageGroupNode";
constexpr char kTitle[] = "Nerb:Title";
constexpr char kSortingKey[] = "Nerb:SortingKey";
constexpr char kNerbNamespace[] = "urn:schemas-corvane:nerb";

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

/// Whether `node` is the element `localName` of the namespace `namespaceUri`.
bool HasName(const xmlNode* node, const xmlChar* namespaceUri, const char* localName) {
  return node->type == XML_ELEMENT_NODE && node->ns != nullptr && xmlStrEqual(node->name, BAD_CAST localName) &&
         xmlStrEqual(node->ns->href, namespaceUri);
}

/// The keys by which a child is found.
using KeysOf = std::function<std::vector<std::string>(const xmlNode* child)>;

/// The element children of one catalogue node by key, each key's children in document order,
/// kept current while the merge changes the node: the keyed form of selecting the children by
/// an XPath step, built once per node.
class ChildIndex {
 public:
  ChildIndex(xmlNodePtr parent, KeysOf keysOf) : m_keysOf(std::move(keysOf)) {
    for (xmlNodePtr child = parent->children; child; child = child->next) {
      if (child->type != XML_ELEMENT_NODE) continue;
      for (const std::string& key : m_keysOf(child)) m_children[key].push_back(child);
    }
  }

  const std::vector<xmlNodePtr>& All(const std::string& key) const {
    static const std::vector<xmlNodePtr> kNone;
    const auto found = m_children.find(key);
    return found == m_children.end() ? kNone : found->second;
  }
  xmlNodePtr First(const std::string& key) const {
    const std::vector<xmlNodePtr>& children = All(key);
    return children.empty() ? nullptr : children.front();
  }

  /// A child just linked in, anywhere among its siblings.
  void Add(xmlNodePtr child) {
    for (const std::string& key : m_keysOf(child)) {
      std::vector<xmlNodePtr>& children = m_children[key];
      children.insert(children.begin() + static_cast<std::ptrdiff_t>(PositionOf(children, child)), child);
    }
  }
  /// A child about to be unlinked.
  void Remove(const xmlNode* child) {
    for (const std::string& key : m_keysOf(child)) {
      std::vector<xmlNodePtr>& children = m_children[key];
      children.erase(std::remove(children.begin(), children.end(), child), children.end());
    }
  }

 private:
  /// Where `child` goes among `children` (siblings in document order): before the first one
  /// that follows it.
  static std::size_t PositionOf(const std::vector<xmlNodePtr>& children, const xmlNode* child) {
    if (children.empty()) return 0;
    for (const xmlNode* next = child->next; next; next = next->next) {
      const auto found = std::find(children.begin(), children.end(), next);
      if (found != children.end()) return static_cast<std::size_t>(found - children.begin());
    }
    return children.size();
  }

  KeysOf m_keysOf;
  std::unordered_map<std::string, std::vector<xmlNodePtr>> m_children;
};

/// The key of the step `*[@name=…]`: the attribute's value.
KeysOf AttributeKey(const std::string& name) {
  return [name](const xmlNode* child) {
    std::vector<std::string> keys;
    if (xmlChar* value = xmlGetNoNsProp(child, BAD_CAST name.c_str())) keys.push_back(TakeXmlString(value));
    return keys;
  };
}

/// The keys of the step `Nerb:PackageGroupNode[Nerb:Title=…]`: every title's text of a group.
std::vector<std::string> GroupTitles(const xmlNode* child) {
  std::vector<std::string> keys;
  if (!HasName(child, BAD_CAST kNerbNamespace, "PackageGroupNode")) return keys;
  for (const xmlNode* title = child->children; title; title = title->next) {
    if (!HasName(title, BAD_CAST kNerbNamespace, "Title")) continue;
    std::string text = TakeXmlString(xmlNodeGetContent(title));
    if (std::find(keys.begin(), keys.end(), text) == keys.end()) keys.push_back(std::move(text));
  }
  return keys;
}

/// The text a title step of `entry` compares with: the first text of its first Nerb:Title;
/// none when it has no title or the title is empty.
std::optional<std::string> TitleValueOf(xmlNodePtr entry) {
  if (entry == nullptr || entry->type != XML_ELEMENT_NODE) return std::nullopt;
  const xmlNodePtr child = schema::SelectSingleNode(entry, std::string("./") + kTitle);
  if (child == nullptr || child->children == nullptr) return std::nullopt;
  xmlChar* value = xmlNodeGetContent(child->children);
  if (value == nullptr) return std::nullopt;
  return TakeXmlString(value);
}

/// Folds `nodes[1..]` into `nodes[0]` and removes them.
void FoldInto(xmlNodePtr parent, const std::vector<xmlNodePtr>& nodes) {
  const EntryTime time = ModificationTimeOr(parent, kEpochTime);
  for (std::size_t i = 1; i < nodes.size(); ++i) MergePackageTree(nodes.front(), nodes[i], time);
  for (std::size_t i = 1; i < nodes.size(); ++i) RemoveNode(nodes[i]);
}

/// One catalogue node of the package tree while the update's nodes of its level are merged
/// into it: its children by PackageCode and by title, and their sort texts.
class TreeLevel {
 public:
  explicit TreeLevel(xmlNodePtr node)
      : m_node(node), m_byCode(node, AttributeKey("PackageCode")), m_byTitle(node, GroupTitles) {}

  /// The first child whose PackageCode is `code`.
  xmlNodePtr ByCode(const std::string& code) const { return m_byCode.First(code); }
  /// The first group among the children with the title `title`.
  xmlNodePtr ByTitle(const std::string& title) const { return m_byTitle.First(title); }

  /// Folds the groups of one title into the first; returns whether there were two or more.
  bool FoldDuplicates(const std::string& title) {
    const std::vector<xmlNodePtr> nodes = m_byTitle.All(title);
    if (nodes.size() < 2) return false;
    for (std::size_t i = 1; i < nodes.size(); ++i) Forget(nodes[i]);
    FoldInto(m_node, nodes);
    return true;
  }

  /// Inserts a copy of `node` before the first child whose key (then, for equal keys, title)
  /// sorts after the node's; at the end when there is none.
  xmlNodePtr InsertSorted(xmlNodePtr node) {
    ListChildren();
    const SortTexts texts = TextsOf(node);
    const auto after = [&](const Child& child) { return SortsAfter(child.texts, texts); };
    // In children that are in order the first one after the node is found by halving.
    const auto next = m_inOrder ? std::partition_point(m_children.begin(), m_children.end(),
                                                       [&](const Child& child) { return !after(child); })
                                : std::find_if(m_children.begin(), m_children.end(), after);
    const std::size_t position = static_cast<std::size_t>(next - m_children.begin());
    const xmlNodePtr copy = next == m_children.end() ? AppendCopy(m_node, node) : InsertCopyBefore(next->node, node);
    Placed(position, copy);
    return Added(copy);
  }

  /// Replaces the child `match` by a copy of `node` in its place.
  xmlNodePtr Replace(xmlNodePtr match, xmlNodePtr node) {
    const xmlNodePtr copy = InsertCopyBefore(match, node);
    const std::optional<std::size_t> position = PositionOf(match);
    Forget(match);
    RemoveNode(match);
    if (position) Placed(*position, copy);
    return Added(copy);
  }

 private:
  struct SortTexts {
    std::string key, title;  // folded
  };
  struct Child {
    xmlNodePtr node;
    SortTexts texts;
  };

  static SortTexts TextsOf(xmlNodePtr node) { return {Folded(SortKeyOf(node)), Folded(ChildText(node, kTitle))}; }

  static bool SortsAfter(const SortTexts& a, const SortTexts& b) {
    const int byKey = std::strcoll(a.key.c_str(), b.key.c_str());
    return byKey > 0 || (byKey == 0 && std::strcoll(a.title.c_str(), b.title.c_str()) > 0);
  }

  /// The element children with their sort texts, listed on the first insertion.
  void ListChildren() {
    if (m_listed) return;
    m_listed = true;
    for (xmlNodePtr child = m_node->children; child; child = child->next) {
      if (child->type != XML_ELEMENT_NODE) continue;
      m_children.push_back({child, TextsOf(child)});
      if (m_children.size() > 1 && SortsAfter(m_children[m_children.size() - 2].texts, m_children.back().texts)) {
        m_inOrder = false;
      }
    }
  }

  std::optional<std::size_t> PositionOf(const xmlNode* child) const {
    const auto found = std::find_if(m_children.begin(), m_children.end(),
                                    [child](const Child& entry) { return entry.node == child; });
    if (found == m_children.end()) return std::nullopt;
    return static_cast<std::size_t>(found - m_children.begin());
  }

  /// Lists the child `copy` that now stands at `position` among the element children.
  void Placed(std::size_t position, xmlNodePtr copy) {
    if (!m_listed) return;
    const auto at = m_children.insert(m_children.begin() + static_cast<std::ptrdiff_t>(position), {copy, TextsOf(copy)});
    if ((at != m_children.begin() && SortsAfter(std::prev(at)->texts, at->texts)) ||
        (std::next(at) != m_children.end() && SortsAfter(at->texts, std::next(at)->texts))) {
      m_inOrder = false;
    }
  }

  xmlNodePtr Added(xmlNodePtr child) {
    m_byCode.Add(child);
    m_byTitle.Add(child);
    return child;
  }

  void Forget(xmlNodePtr child) {
    m_byCode.Remove(child);
    m_byTitle.Remove(child);
    if (const std::optional<std::size_t> position = PositionOf(child)) {
      m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(*position));
    }
  }

  xmlNodePtr m_node;
  ChildIndex m_byCode;
  ChildIndex m_byTitle;
  std::vector<Child> m_children;  // element children in document order, once listed
  bool m_listed = false;
  bool m_inOrder = true;  // the listed children sort in order
};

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
  ChildIndex byKey(catalogList, AttributeKey(keyName));
  for (xmlNodePtr entry : entries) {
    const std::optional<std::string> key = AttributeOf(entry, keyName.c_str());
    // An entry without its key gives no step, which cannot select: the merge stops.
    if (!key) throw schema::DomError(E_FAIL, "a code-list entry has no " + keyName);
    const xmlNodePtr match = byKey.First(*key);
    const EntryTime time = ModificationTimeOr(entry, defaultTime);
    if (match != nullptr) {
      if (!(ModificationTimeOr(match, kEpochTime) < time)) continue;
      byKey.Remove(match);
      RemoveNode(match);
    }
    const xmlNodePtr copy = AppendCopy(catalogList, entry);
    WriteModificationTime(copy, time);
    byKey.Add(copy);
    changed = true;
  }
  return changed;
}

bool MergePackageTree(xmlNodePtr catalogNode, xmlNodePtr updateNode, const EntryTime& defaultTime) {
  bool changed = false;
  TreeLevel level(catalogNode);
  for (xmlNodePtr node : schema::SelectNodes(updateNode, "Nerb:PackageGroupNode|Nerb:PackageNode")) {
    const bool group = IsNamed(node, kGroupNode);
    xmlNodePtr match = nullptr;
    if (group) {
      if (const std::optional<std::string> title = TitleValueOf(node)) {
        if (level.FoldDuplicates(*title)) changed = true;
        match = level.ByTitle(*title);
      }
    } else if (const std::optional<std::string> code = AttributeOf(node, "PackageCode")) {
      match = level.ByCode(*code);
    }
    const EntryTime time = ModificationTimeOr(node, defaultTime);
    if (match == nullptr) {
      WriteModificationTime(level.InsertSorted(node), time);
      changed = true;
    } else if (group) {
      if (MergePackageTree(match, node, defaultTime)) changed = true;
    } else if (ModificationTimeOr(match, kEpochTime) < time) {
      WriteModificationTime(level.Replace(match, node), time);
      changed = true;
    }
  }
  return changed;
}

bool MergeDuplicateNodes(xmlNodePtr parent, const std::string& path) {
  const std::vector<xmlNodePtr> nodes = schema::SelectNodes(parent, path);
  if (nodes.size() < 2) return false;
  FoldInto(parent, nodes);
  return true;
}

} // namespace navigation
