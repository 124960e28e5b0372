#pragma once
// Which packages are public domain: the ordered GUID sets "PD" and "NonPD". Stored as
// PDList.idx: String "PDList 1.0", each set as String name, U32 n and n GUID Strings
// (ascending), String "End". Written at every save. The sets are hashed tables of one copy of
// each GUID (every package of a pass is filed in one), put in order only when written.
// [any thread]

#include "content/library/CStringTable.h"
#include "platform/com/HResult.h"

#include <mutex>
#include <string>

class CArchive;

namespace library {

class CPublicDomainList {
 public:
  /// In "PD": TRUE; else in "NonPD": FALSE; S_OK. E_FAIL with `flag` untouched otherwise.
  HRESULT GetStatus(const std::u16string& guid, LONG& flag) const;
  /// Inserts the GUID into "PD" or "NonPD" (not removing it from the other set).
  void SetStatus(const std::u16string& guid, bool publicDomain);
  void Clear();

  void Load(const std::string& path);
  bool Save(const std::string& path);

 private:
  void Serialize(CArchive& ar);

  mutable std::mutex m_lock;
  CStringTable m_publicDomain;
  CStringTable m_notPublicDomain;
};

} // namespace library
