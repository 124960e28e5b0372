#include "platform/registry/KeyNode.h"

#include "platform/registry/Names.h"

#include <algorithm>

namespace registry {

KeyNode::KeyNode(std::string name) : m_name(std::move(name)) {}

std::vector<std::unique_ptr<KeyNode>>::const_iterator KeyNode::LowerBound(
    std::string_view name) const {
  return std::lower_bound(m_subkeys.begin(), m_subkeys.end(), name,
                          [](const std::unique_ptr<KeyNode>& key, std::string_view n) {
                            return CompareNames(key->Name(), n) < 0;
                          });
}

const KeyNode* KeyNode::FindSubkey(std::string_view name) const {
  auto it = LowerBound(name);
  return (it != m_subkeys.end() && NamesEqual((*it)->Name(), name)) ? it->get() : nullptr;
}

KeyNode* KeyNode::FindSubkey(std::string_view name) {
  return const_cast<KeyNode*>(static_cast<const KeyNode*>(this)->FindSubkey(name));
}

KeyNode& KeyNode::AddSubkey(std::string_view name, bool* created) {
  auto it = LowerBound(name);
  bool found = it != m_subkeys.end() && NamesEqual((*it)->Name(), name);
  if (created != nullptr) {
    *created = !found;
  }
  if (found) {
    return **it;
  }
  auto inserted = m_subkeys.insert(it, std::make_unique<KeyNode>(std::string(name)));
  return **inserted;
}

bool KeyNode::RemoveSubkey(std::string_view name) {
  auto it = LowerBound(name);
  if (it == m_subkeys.end() || !NamesEqual((*it)->Name(), name)) {
    return false;
  }
  m_subkeys.erase(it);
  return true;
}

const Value* KeyNode::FindValue(std::string_view name) const {
  auto it = std::find_if(m_values.begin(), m_values.end(),
                         [&](const Value& v) { return NamesEqual(v.name, name); });
  return it == m_values.end() ? nullptr : &*it;
}

void KeyNode::SetValue(std::string_view name, DWORD type, std::vector<BYTE> data) {
  auto* existing = const_cast<Value*>(FindValue(name));
  if (existing != nullptr) {
    existing->type = type;
    existing->data = std::move(data);
    return;
  }
  m_values.push_back(Value{std::string(name), type, std::move(data)});
}

bool KeyNode::RemoveValue(std::string_view name) {
  auto it = std::find_if(m_values.begin(), m_values.end(),
                         [&](const Value& v) { return NamesEqual(v.name, name); });
  if (it == m_values.end()) {
    return false;
  }
  m_values.erase(it);
  return true;
}

void KeyNode::Clear() {
  m_subkeys.clear();
  m_values.clear();
}

}  // namespace registry
