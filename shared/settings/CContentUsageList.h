#pragma once
// The most-recently-used lists of content: up to ten items in the slots "a" to "j" of one key,
// with the value "MRU" holding the order, one letter per used slot, most recent first.
// Every operation runs inside one registry transaction, which holds the store for this
// process and its files against other processes, so that the catalogue update's worker and
// the user-interface thread never lose each other's changes. [any thread]

#include <string>

namespace settings {

/// Which list: 0 songs, 1 books, 2 previewed, 3 played.
enum class ContentUsageKind : int { Songs = 0, Books = 1, Previewed = 2, Played = 3 };

class CContentUsageList {
public:
  /// The list of `kind` (0 to 3); another kind binds the songs list.
  explicit CContentUsageList(int kind);

  /// Puts `item` at the front: an item already listed only moves; a new one takes the first
  /// free slot, or the slot of the oldest item when all ten are used.
  void Add(const std::wstring& item);
  /// Takes `item` out (its slot is emptied); an item not in the list changes nothing.
  void Remove(const std::wstring& item);
  /// The item at `index` of the order (0 = most recent); empty when out of range.
  std::wstring GetAt(int index) const;
  /// The number of listed items, 0 to 10.
  int GetCount() const;

  /// The list's key below HKEY_LOCAL_MACHINE.
  const std::string& Key() const { return m_key; }

private:
  std::string m_key;
};

/// Binds a list of `kind` and adds `item`.
void AddToContentUsage(int kind, const std::wstring& item);

} // namespace settings
