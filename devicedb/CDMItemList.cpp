/*
 * Links the nodes of a std::list with prev and next pointers of their own, so that a bare node
 * address serves as a position and can be walked both ways without an iterator. Records are copied
 * out shallowly, without a new reference or buffer.
 */
#include "devicedb/CDMItemList.h"

#include "platform/com/TaskMemory.h"

namespace devicedb {

CDMItemList::~CDMItemList() {
  for (Node& node : m_items) FreeOwned(node.item);
}

void CDMItemList::FreeOwned(DatabaseItem& item) {
  CoTaskMemFree(item.name);
  item.name = nullptr;
  // The flags decide first because data is a union: without an owned bit it may hold plain value
  // bytes, not a pointer.
  if (item.value.flags & DBV_LIST_OWNED_MASK) {
    CoTaskMemFree(item.value.data.buffer);
    item.value.data.buffer = nullptr;
  }
  if (item.value.detail) {
    item.value.detail->Release();
    item.value.detail = nullptr;
  }
}

void CDMItemList::Append(const DatabaseItem& item) {
  try {
    Node& node = m_items.emplace_back();
    node.item = item;
    node.prev = m_items.size() > 1 ? &*std::prev(m_items.end(), 2) : nullptr;
    if (node.prev) node.prev->next = &node;
  } catch (...) {
    // When emplace_back throws, no node holds the record, so it is freed through a copy, `item`
    // being const.
    DatabaseItem owned = item;
    FreeOwned(owned);
    throw;
  }
}

HRESULT CDMItemList::GetHeadPosition(POSITION* position) {
  if (!position) return E_INVALIDARG;
  *position = m_items.empty() ? nullptr : &m_items.front();
  return S_OK;
}

HRESULT CDMItemList::GetNext(POSITION* position, DatabaseItem* item) {
  if (!position || !*position || !item) return E_INVALIDARG;
  Node* node = static_cast<Node*>(*position);
  *item = node->item;
  *position = node->next;
  return S_OK;
}

HRESULT CDMItemList::GetPrev(POSITION* position, DatabaseItem* item) {
  if (!position || !*position || !item) return E_INVALIDARG;
  Node* node = static_cast<Node*>(*position);
  *item = node->item;
  *position = node->prev;
  return S_OK;
}

HRESULT CDMItemList::GetAt(POSITION position, DatabaseItem* item) {
  if (!position || !item) return E_INVALIDARG;
  *item = static_cast<Node*>(position)->item;
  return S_OK;
}

} // namespace devicedb
