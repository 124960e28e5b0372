#pragma once
// CDMItemList: the item list object that both databases hand out from EnumChildren. It owns
// its records and what they point to: on destruction each record's name and, for values with
// a bit of DBV_LIST_OWNED_MASK, its byte buffer are freed with CoTaskMemFree. The range object
// a controller record carries holds the record's one reference and is released with the list
// (otherwise every listed RPN and NRPN record would leak its object).

#include "devicedb/DeviceDatabase.h"
#include "platform/com/ComObject.h"

#include <list>
#include <memory>

namespace devicedb {

class CDMItemList final : public com::ComObject<IDatabaseItemList> {
 public:
  CDMItemList() = default;

  /// Takes ownership of `item` (its name, buffer and range object) and appends it. Throws
  /// std::bad_alloc; the item is then freed as the list would free it. [UI thread]
  void Append(const DatabaseItem& item);

  /// Number of records. [UI thread]
  std::size_t Count() const { return m_items.size(); }

  HRESULT GetHeadPosition(POSITION* position) override;
  HRESULT GetNext(POSITION* position, DatabaseItem* item) override;
  HRESULT GetPrev(POSITION* position, DatabaseItem* item) override;
  HRESULT GetAt(POSITION position, DatabaseItem* item) override;

 private:
  struct Node {
    DatabaseItem item;
    Node* prev = nullptr;
    Node* next = nullptr;
  };
  ~CDMItemList() override;

  /// Frees what a record owns.
  static void FreeOwned(DatabaseItem& item);

  // Nodes stay at their addresses (a position is a node's address) until the list goes.
  std::list<Node> m_items;
};

} // namespace devicedb
