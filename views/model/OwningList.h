#pragma once
// OwningList<T>: a list that owns its elements. Removing an element deletes it; the list's
// destructor deletes whatever it still holds. Positions are the list's iterators and stay valid
// while their element stays in the list. It serves as the views' temporary item list
// (CTempList) and as the base of their change queue (CNotifyList).

#include <list>
#include <memory>

namespace views {

template <class T>
class OwningList {
 public:
  using Storage = std::list<std::unique_ptr<T>>;
  using Position = typename Storage::iterator;

  OwningList() = default;
  OwningList(const OwningList&) = delete;
  OwningList& operator=(const OwningList&) = delete;
  virtual ~OwningList() = default;

  /// Appends at the tail and takes ownership; the list keeps arrival order. Throws
  /// std::bad_alloc. [UI thread]
  Position Append(std::unique_ptr<T> element) {
    m_elements.push_back(std::move(element));
    return std::prev(m_elements.end());
  }
  /// Deletes every element.
  void RemoveAllAndDelete() { m_elements.clear(); }
  /// Deletes the element at `pos`; returns the position after it.
  Position RemoveAtAndDelete(Position pos) { return m_elements.erase(pos); }
  /// The position of `element`, or End() when the list does not hold it.
  Position Find(const T* element) {
    for (auto it = m_elements.begin(); it != m_elements.end(); ++it)
      if (it->get() == element) return it;
    return m_elements.end();
  }
  /// Deletes every element for which `match` answers true; returns how many went.
  template <class Match>
  std::size_t RemoveIf(Match match) {
    return m_elements.remove_if([&](const std::unique_ptr<T>& e) { return match(*e); });
  }

  Position Begin() { return m_elements.begin(); }
  Position End() { return m_elements.end(); }
  std::size_t GetCount() const { return m_elements.size(); }
  bool IsEmpty() const { return m_elements.empty(); }
  const Storage& Elements() const { return m_elements; }

 private:
  Storage m_elements;
};

} // namespace views
