#pragma once
// A custom database that records the calls it gets and answers each item call with kAnswer,
// served in-process under a class id for as long as its FakeDatabaseClass lives.

#include "devicedb/DeviceDatabase.h"
#include "platform/com/ComObject.h"

#include <memory>
#include <string>
#include <vector>

namespace devicedb::test {

class FakeDatabase final : public com::ComObject<IDeviceDatabase> {
 public:
  /// A success code no real database returns, so a forwarded result is recognised.
  static constexpr HRESULT kAnswer = 0x00040077;

  struct Counts {
    int created = 0;
    int live = 0;
    FakeDatabase* last = nullptr;
  };
  FakeDatabase() = default;
  explicit FakeDatabase(std::shared_ptr<Counts> counts);

  HRESULT Initialize(IUnknown* site) override;
  HRESULT Terminate() override;
  HRESULT GetItemInfo(DatabaseItem*) override { return Log("GetItemInfo"); }
  HRESULT GetItemPage(DatabaseItem*, CLSID*, IUnknown**) override { return Log("GetItemPage"); }
  HRESULT SelectItem(DatabaseItem*) override { return Log("SelectItem"); }
  HRESULT GetItemText(DatabaseItem*) override { return Log("GetItemText"); }
  HRESULT EnumChildren(DatabaseItem*, IDatabaseItemList**) override {
    return Log("EnumChildren");
  }

  std::vector<std::string> calls;
  IUnknown* site = nullptr;

 private:
  ~FakeDatabase() override;
  HRESULT Log(const char* call) {
    calls.emplace_back(call);
    return kAnswer;
  }
  std::shared_ptr<Counts> m_counts;
};

/// Registers a factory of FakeDatabase objects under `clsid` while it lives.
class FakeDatabaseClass {
 public:
  explicit FakeDatabaseClass(const CLSID& clsid);
  ~FakeDatabaseClass();
  FakeDatabaseClass(const FakeDatabaseClass&) = delete;
  FakeDatabaseClass& operator=(const FakeDatabaseClass&) = delete;

  int Created() const { return m_counts->created; }
  int Live() const { return m_counts->live; }
  FakeDatabase* Last() const { return m_counts->last; }

 private:
  std::shared_ptr<FakeDatabase::Counts> m_counts = std::make_shared<FakeDatabase::Counts>();
  DWORD m_cookie = 0;
};

} // namespace devicedb::test
