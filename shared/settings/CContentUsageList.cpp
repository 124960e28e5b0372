/*
 * Keeps lists of up to ten recently used items in the registry, one key for each kind. The values
 * "a" to "j" hold the items, and the value "MRU" holds their letters with the newest first, so
 * reordering rewrites one short string and leaves the items in place. The list objects hold only
 * their key. Each public operation runs under a ListOperation, so that order and items are read
 * and changed together.
 */
#include "shared/settings/CContentUsageList.h"

#include "platform/com/WideText.h"
#include "platform/registry/Registry.h"
#include "platform/registry/Transaction.h"
#include "shared/settings/Settings.h"

#include <mutex>

namespace settings {

namespace {

constexpr int kSlots = 10;

const char* const kKindKeys[] = {
    "ContentUsage\\MostRecentlyUsedSongs",
    "ContentUsage\\MostRecentlyUsedBooks",
    "ContentUsage\\MostRecentlyPreviewed",
    "ContentUsage\\MostRecentlyPlayed",
};

/// Serialises this process's list operations; the registry transaction inside adds the
/// other processes.
std::recursive_mutex& ListLock() {
  static std::recursive_mutex lock;
  return lock;
}

/// One list operation: the process lock and one registry transaction, committed at the end.
class ListOperation {
public:
  ListOperation() : m_guard(ListLock()) {}
  // Commits while the lock is still held: the members are destroyed after this body, the
  // transaction first and the guard last.
  ~ListOperation() { m_transaction.Commit(); }
  ListOperation(const ListOperation&) = delete;
  ListOperation& operator=(const ListOperation&) = delete;

private:
  std::lock_guard<std::recursive_mutex> m_guard;
  registry::Transaction m_transaction;
};

// A missing value reads as an empty string, so a slot never used and a cleared one look the same.
std::string Read(const std::string& key, const std::string& name) {
  return registry::ReadString(HKEY_LOCAL_MACHINE, key, name).value_or(std::string());
}

void Write(const std::string& key, const std::string& name, const std::string& value) {
  registry::WriteString(HKEY_LOCAL_MACHINE, key, name, value);
}

/// The slot letter that holds `item`, or 0 when none does.
char FindLetter(const std::string& key, const std::string& item) {
  for (int i = 0; i < kSlots; ++i) {
    const char letter = static_cast<char>('a' + i);
    if (Read(key, std::string(1, letter)) == item) {
      return letter;
    }
  }
  return 0;
}

std::string Without(std::string order, char letter) {
  std::erase(order, letter);
  return order;
}

} // namespace

// A kind outside 0 to 3 uses the first list.
CContentUsageList::CContentUsageList(int kind)
    : m_key(std::string(kSettingsKey) + "\\" + kKindKeys[kind >= 0 && kind <= 3 ? kind : 0]) {}

// With the order "ba", a new item takes slot c and the order becomes "cba". Adding the item in
// slot a again writes no item and gives "acb".
void CContentUsageList::Add(const std::wstring& item) {
  const ListOperation operation;
  const std::string text = com::ToUtf8(item);
  char letter = FindLetter(m_key, text);
  const std::string order = Read(m_key, "MRU");
  if (letter == 0) {
    if (order.size() >= kSlots) {
      // All ten letters are in use, so the oldest item, last in the order, gives up its slot.
      letter = order.back();
    } else {
      // The order decides which slots are free, not their contents. With fewer than ten letters in
      // it, one is found.
      for (char free = 'a'; free < 'a' + kSlots; ++free) {
        if (order.find(free) == std::string::npos) {
          letter = free;
          break;
        }
      }
    }
    Write(m_key, std::string(1, letter), text);
  }
  Write(m_key, "MRU", letter + Without(order, letter));
}

void CContentUsageList::Remove(const std::wstring& item) {
  const ListOperation operation;
  const char letter = FindLetter(m_key, com::ToUtf8(item));
  if (letter == 0) {
    return;
  }
  // Cleared as well as taken out of the order, or FindLetter would still find the item here.
  Write(m_key, std::string(1, letter), {});
  Write(m_key, "MRU", Without(Read(m_key, "MRU"), letter));
}

std::wstring CContentUsageList::GetAt(int index) const {
  const ListOperation operation;
  const std::string order = Read(m_key, "MRU");
  if (index < 0 || index >= static_cast<int>(order.size())) {
    return {};
  }
  // With the order "cab", index 1 reads slot a.
  return com::FromUtf8(Read(m_key, std::string(1, order[static_cast<std::size_t>(index)])));
}

int CContentUsageList::GetCount() const {
  const ListOperation operation;
  return static_cast<int>(Read(m_key, "MRU").size());
}

void AddToContentUsage(int kind, const std::wstring& item) { CContentUsageList(kind).Add(item); }

} // namespace settings
