#pragma once
// One key of the in-memory registry tree: its subkeys (sorted by upper-case name) and its
// values (in creation order). Names are found without regard to ASCII case and keep the case
// they were created with.

#include "platform/com/WinTypes.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace registry {

/// A named, typed value; `data` holds the bytes exactly as they were set.
struct Value {
  std::string name;  ///< "" is the default value
  DWORD type = 0;    ///< REG_SZ, REG_DWORD, ... (any number is kept)
  std::vector<BYTE> data;
};

/// A key with its subkeys and values. Not thread-safe: the store guards the tree.
class KeyNode {
 public:
  /// A key named `name` without subkeys or values.
  explicit KeyNode(std::string name = {});

  /// The name in the case it was created with.
  const std::string& Name() const { return m_name; }

  /// The subkey called `name` (any case), or nullptr.
  KeyNode* FindSubkey(std::string_view name);
  const KeyNode* FindSubkey(std::string_view name) const;

  /// The subkey called `name`, created when missing; `*created` (optional) tells which.
  KeyNode& AddSubkey(std::string_view name, bool* created = nullptr);

  /// Removes the subkey called `name` with everything below it; false if there was none.
  bool RemoveSubkey(std::string_view name);

  /// Subkeys sorted by CompareNames.
  const std::vector<std::unique_ptr<KeyNode>>& Subkeys() const { return m_subkeys; }

  /// The value called `name` (any case), or nullptr.
  const Value* FindValue(std::string_view name) const;

  /// Sets the value called `name`; an existing value keeps its name's case and its position.
  void SetValue(std::string_view name, DWORD type, std::vector<BYTE> data);

  /// Removes the value called `name`; false if there was none.
  bool RemoveValue(std::string_view name);

  /// Values in creation order.
  const std::vector<Value>& Values() const { return m_values; }

  /// Removes every subkey and value.
  void Clear();

 private:
  std::vector<std::unique_ptr<KeyNode>>::const_iterator LowerBound(std::string_view name) const;

  std::string m_name;
  std::vector<std::unique_ptr<KeyNode>> m_subkeys;
  std::vector<Value> m_values;
};

}  // namespace registry
