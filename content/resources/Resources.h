#pragma once
// The resource library object: a name table of its own, filled at the first call under the
// instance's lock, over the module's read-only resources.

#include "content/resources/IAssetshelf.h"
#include "content/resources/ResourceTable.h"
#include "platform/com/ComObject.h"

#include <map>
#include <mutex>
#include <string>

namespace resources {

/// What a name of the table stands for.
struct ResourceEntry {
  std::uint16_t id = 0;
  ResourceKind kind = ResourceKind::Binary;
};

class Resources final : public com::ComObject<IAssetshelf> {
public:
  HRESULT ResourceExists(BSTR szFilename, LONG* pBool) override;
  HRESULT IsBinary(BSTR szFilename, LONG* pbIsBinary) override;
  HRESULT IsHTML(BSTR szFilename, LONG* pbIsHTML) override;
  HRESULT IsText(BSTR szFilename, LONG* pbIsText) override;
  HRESULT GetRawResourceByName(BSTR szFilename, BYTE** lpBuffer, ULONG* pTotalBytes) override;
  HRESULT GetHTMLResourceByName(BSTR szFilename, LONG bRetainByteOrderMark, BSTR* bstrHTML) override;
  HRESULT GetTextResourceByName(BSTR szFilename, LONG bRetainByteOrderMark, BSTR* bstrText) override;
  HRESULT GetStringResourceByName(BSTR strIn, BSTR* strOut) override;
  HRESULT GetAssetshelfModulePath(BSTR* strOut) override;

private:
  /// The entry of `name`, filling the table first when it is empty; null when unknown.
  /// Call with m_lock held.
  const ResourceEntry* Find(BSTR name);
  void BuildResourceTable();
  HRESULT IsKind(BSTR name, ResourceKind kind, LONG* result);

  std::recursive_mutex m_lock;
  std::map<std::u16string, ResourceEntry> m_table;
};

} // namespace resources
