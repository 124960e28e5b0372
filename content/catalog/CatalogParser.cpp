/*
 * Puts the shared CatalogStore behind a COM interface: most methods check their out pointers, turn
 * BSTR, VARIANT and IUnknown arguments into the store's own types, and forward the call inside
 * com::CallAtBorder. The catalogue's documents, indexes and GUID list belong to the store and are
 * the same for every instance; an instance owns only its package store, which it passes along when
 * a call may touch files. Construction joins the shared store and destruction leaves it, and the
 * last to leave discards what was not flushed. Texts, arrays and nodes handed out belong to the
 * caller, who frees or releases them.
 */
#include "content/catalog/CatalogParser.h"

#include "content/catalog/BstrTexts.h"
#include "content/catalog/CatalogStore.h"
#include "content/schema/IXmlNode.h"
#include "platform/com/Border.h"
#include "platform/com/ClassIds.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/WideText.h"

#include <map>
#include <stdexcept>

namespace catalog {
namespace {

/// Hands a node object out through `out` (null when there is none).
void HandOut(const com::ComPtr<schema::IXmlNode>& node, IUnknown** out) {
  *out = nullptr;
  if (node) {
    // QueryInterface adds the reference the caller will release; the one held by `node` ends with
    // its ComPtr.
    node->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(out));
  }
}

/// A VT_ARRAY | VT_VARIANT of text VARIANTs, lower bound 0. Throws std::bad_alloc.
SAFEARRAY* TextArray(const std::vector<std::u16string>& texts) {
  SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(texts.size()));
  if (array == nullptr) {
    throw std::bad_alloc();
  }
  auto* values = static_cast<VARIANT*>(array->pvData);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    try {
      // The new array's elements start zeroed, thus VT_EMPTY, and an element becomes VT_BSTR only
      // once its text exists. If an allocation throws, SafeArrayDestroy therefore frees just the
      // texts finished so far.
      values[i].bstrVal = BstrOfText(texts[i]);
    } catch (...) {
      SafeArrayDestroy(array);
      throw;
    }
    values[i].vt = VT_BSTR;
  }
  return array;
}

/// The texts of an array of text VARIANTs or of BSTRs; other elements are skipped. False for
/// a value that is no such array.
bool ArrayTexts(const VARIANT& value, std::vector<std::u16string>& texts) {
  // The type must match exactly, so an array passed with VT_BYREF is refused too.
  if ((value.vt != (VT_ARRAY | VT_VARIANT) && value.vt != (VT_ARRAY | VT_BSTR)) || !value.parray) {
    return false;
  }
  const ULONG count = value.parray->rgsabound[0].cElements;
  for (ULONG i = 0; i < count; ++i) {
    if (value.vt == (VT_ARRAY | VT_BSTR)) {
      texts.push_back(TextOfBstr(static_cast<BSTR*>(value.parray->pvData)[i]));
    } else if (const VARIANT& element = static_cast<VARIANT*>(value.parray->pvData)[i];
               element.vt == VT_BSTR) {
      texts.push_back(TextOfBstr(element.bstrVal));
    }
  }
  return true;
}

com::ComPtr<IPackageStore> MakePackageStore() {
  CLSID clsid{};
  HRESULT hr = CLSIDFromProgID(L"security.SecurityOb", &clsid);
  com::ComPtr<IPackageStore> files;
  if (SUCCEEDED(hr)) {
    hr = com::CreateInstance(clsid, files);
  }
  // Both a failed lookup of the ProgID and a failed creation end here, as does a success that
  // yields no object.
  if (FAILED(hr) || !files) {
    throw std::runtime_error("the package store \"security.SecurityOb\" cannot be created");
  }
  return files;
}

} // namespace

CatalogParser::CatalogParser() : m_files(MakePackageStore()) {
  // m_files must exist by now, since the first instance loads the catalogue through it. When
  // Attach throws, the destructor does not run; that keeps the count right, because Attach counts
  // an instance only after the load succeeded.
  CatalogStore::Instance().Attach(m_files.Get());
}

// The body runs before m_files is released, so the last Detach can still put pending files in
// place. Changes not flushed by then are lost: call FlushFileChanges before releasing the last
// instance.
CatalogParser::~CatalogParser() { CatalogStore::Instance().Detach(); }

HRESULT CatalogParser::FlushFileChanges() {
  // The store carries on past a part that fails and returns the first failure; a document that was
  // not saved stays marked as changed, so a later flush tries it again.
  return com::CallAtBorder([&] { return CatalogStore::Instance().FlushFileChanges(m_files.Get()); });
}

HRESULT CatalogParser::WriteNode(IUnknown* node) {
  if (node == nullptr) {
    return E_NOINTERFACE;
  }
  com::ComPtr<schema::IXmlNode> xml;
  if (FAILED(node->QueryInterface(schema::IID_IXmlNode, xml.PutVoid())) || !xml) {
    return E_NOINTERFACE;
  }
  return com::CallAtBorder([&] { return CatalogStore::Instance().WriteNode(m_files.Get(), *xml.Get()); });
}

// With `create` nonzero an unknown GUID is given a file number: with 130 hashes known it goes to
// file 130 / 64 + 1 = 3. With zero an unknown GUID gives E_FAIL.
HRESULT CatalogParser::LoadPackageFiles(BSTR guid, LONG create) {
  return com::CallAtBorder(
      [&] { return CatalogStore::Instance().LoadPackageFiles(m_files.Get(), TextOfBstr(guid), create != 0); });
}

HRESULT CatalogParser::GetPackageGUIDFromID(BSTR packID, BSTR* guid) {
  if (guid == nullptr) {
    return E_POINTER;
  }
  *guid = nullptr;
  return com::CallAtBorder([&] {
    const auto found = CatalogStore::Instance().GuidFromId(TextOfBstr(packID));
    if (!found) {
      return E_FAIL;
    }
    *guid = BstrOfText(*found);
    return S_OK;
  });
}

HRESULT CatalogParser::GetPackageIDFromGUID(BSTR guid, BSTR* packID) {
  if (packID == nullptr) {
    return E_POINTER;
  }
  *packID = nullptr;
  return com::CallAtBorder([&] {
    const auto found = CatalogStore::Instance().IdFromGuid(TextOfBstr(guid));
    if (!found) {
      return E_FAIL;
    }
    *packID = BstrOfText(*found);
    return S_OK;
  });
}

HRESULT CatalogParser::GetTopNode(IUnknown** node) {
  if (node == nullptr) {
    return E_POINTER;
  }
  *node = nullptr;
  const HRESULT hr = com::CallAtBorder([&] {
    HandOut(CatalogStore::Instance().GetTopNode(), node);
    return *node ? S_OK : E_FAIL;
  });
  // Whatever failure code comes back, callers of this method see only E_FAIL.
  return FAILED(hr) ? E_FAIL : hr;
}

HRESULT CatalogParser::GetTopLevelChild(BSTR nodeName, IUnknown** node) {
  if (node == nullptr) {
    return E_POINTER;
  }
  *node = nullptr;
  const HRESULT hr = com::CallAtBorder([&] {
    // The name may carry the prefix Nerb: "Nerb:PackageTree" is looked up in the tree's document,
    // other names in the main one. Any other prefix finds nothing and ends in E_FAIL.
    HandOut(CatalogStore::Instance().GetTopLevelChild(com::ToUtf8(com::FromUtf16(TextOfBstr(nodeName)))), node);
    return *node ? S_OK : E_FAIL;
  });
  return FAILED(hr) ? E_FAIL : hr;
}

HRESULT CatalogParser::GetOneNode(BSTR guid, IUnknown** node, bool summary) {
  if (node == nullptr) {
    return E_POINTER;
  }
  *node = nullptr;
  return com::CallAtBorder([&] {
    PackageNodes nodes;
    // `summary` also decides whether the summary file is needed, so asking for a package alone
    // does not fail over an unreadable summary file.
    if (FAILED(CatalogStore::Instance().GetPackageNodes(m_files.Get(), TextOfBstr(guid), nodes, summary))) {
      return E_FAIL;
    }
    HandOut(summary ? nodes.summary : nodes.package, node);
    return *node ? S_OK : E_FAIL;
  });
}

HRESULT CatalogParser::GetPackageNode(BSTR guid, IUnknown** node) { return GetOneNode(guid, node, false); }

HRESULT CatalogParser::GetPackageSummaryNode(BSTR guid, IUnknown** node) {
  return GetOneNode(guid, node, true);
}

HRESULT CatalogParser::GetPackageAndSummaryNodes(BSTR guid, IUnknown** packageNode,
                                                 IUnknown** summaryNode) {
  // Either pointer may be null to leave that node out, but not both.
  if (packageNode == nullptr && summaryNode == nullptr) {
    return E_POINTER;
  }
  for (IUnknown** out : {packageNode, summaryNode}) {
    if (out != nullptr) {
      *out = nullptr;
    }
  }
  return com::CallAtBorder([&] {
    PackageNodes nodes;
    if (FAILED(CatalogStore::Instance().GetPackageNodes(m_files.Get(), TextOfBstr(guid), nodes,
                                                        summaryNode != nullptr))) {
      return E_FAIL;
    }
    if (packageNode != nullptr) {
      HandOut(nodes.package, packageNode);
    }
    if (summaryNode != nullptr) {
      HandOut(nodes.summary, summaryNode);
    }
    // Unlike GetOneNode, this succeeds even when a node was not found, so callers must check each
    // pointer for null.
    return S_OK;
  });
}

HRESULT CatalogParser::IsDirty(LONG* dirty) {
  if (dirty == nullptr) {
    return E_POINTER;
  }
  *dirty = CatalogStore::Instance().IsDirty() ? 1 : 0;
  return S_OK;
}

// The walk's position lives in the caller's `index`, not in this object, so several walks can run
// at once.
HRESULT CatalogParser::GetPackageStart(ULONG* index) {
  if (index == nullptr) {
    return E_POINTER;
  }
  *index = 0;
  return S_OK;
}

// Returns S_FALSE past the end, leaving all three values untouched. Packages are only appended
// while the store is loaded, so an index stays valid between calls and new packages turn up at the
// end.
HRESULT CatalogParser::GetNextPackage(BSTR* packageID, BSTR* packageGUID, ULONG* index) {
  if (packageID == nullptr || packageGUID == nullptr || index == nullptr) {
    return E_POINTER;
  }
  return com::CallAtBorder([&] {
    BSTR guidText = nullptr;
    BSTR idText = nullptr;
    // The views are copied inside the callback, while the store lock is held. Both texts stay in
    // locals until both exist, so a failed allocation leaks nothing and leaves the caller's values
    // alone.
    const bool listed = CatalogStore::Instance().PackageAt(*index, [&](std::u16string_view guid, std::u16string_view id) {
      guidText = BstrOfText(guid);
      try {
        idText = BstrOfText(id);
      } catch (...) {
        SysFreeString(guidText);
        throw;
      }
    });
    if (!listed) {
      return S_FALSE;
    }
    *packageGUID = guidText;
    *packageID = idText;
    // Advanced only on success: after a failure the same call can be repeated for the same
    // package.
    ++*index;
    return S_OK;
  });
}

HRESULT CatalogParser::PackageExists(BSTR packageGUID, LONG* exists) {
  if (exists == nullptr) {
    return E_POINTER;
  }
  return com::CallAtBorder([&] {
    *exists = CatalogStore::Instance().PackageExists(TextOfBstr(packageGUID)) ? 1 : 0;
    return S_OK;
  });
}

HRESULT CatalogParser::GetGuidList(VARIANT* guidList) {
  if (guidList == nullptr) {
    return E_FAIL;
  }
  return com::CallAtBorder([&] {
    SAFEARRAY* array = nullptr;
    CatalogStore::Instance().ReadGuidList([&](const std::vector<std::u16string>& guids) { array = TextArray(guids); });
    // The new array is built first, so a failure there leaves the caller's value as it was.
    // VariantClear reads the old value, which must therefore be an initialised VARIANT.
    if (const HRESULT hr = VariantClear(guidList); FAILED(hr)) {
      SafeArrayDestroy(array);
      return hr;
    }
    guidList->vt = VT_ARRAY | VT_VARIANT;
    guidList->parray = array;
    return S_OK;
  });
}

// The receiver is called under the store lock, on the store's own list. It must not add packages,
// which could move the list during the loop, and a slow receiver holds up other threads. Its first
// failure ends the walk and is returned.
HRESULT CatalogParser::ReadGuids(IGuidReceiver* receiver) {
  if (receiver == nullptr) {
    return E_POINTER;
  }
  return com::CallAtBorder([&] {
    HRESULT result = S_OK;
    CatalogStore::Instance().ReadGuidList([&](const std::vector<std::u16string>& guids) {
      for (const std::u16string& guid : guids) {
        result = receiver->TakeGuid(guid.data(), static_cast<ULONG>(guid.size()));
        if (FAILED(result)) {
          return;
        }
      }
    });
    return result;
  });
}

HRESULT CatalogParser::SortGuidList(VARIANT* guidList) {
  if (guidList == nullptr) {
    return E_FAIL;
  }
  return com::CallAtBorder([&] {
    std::vector<std::u16string> texts;
    if (!ArrayTexts(*guidList, texts)) {
      return E_INVALIDARG;
    }
    // The caller's array is taken over and replaced by the sorted one.
    if (const HRESULT hr = VariantClear(guidList); FAILED(hr)) {
      return hr;
    }
    // Sorts by file number, and equal keys keep their insertion order: GUIDs a, b, c with numbers
    // 3, 1, 3 come out as b, a, c. GUIDs without a number are dropped, so the result can be
    // shorter than the input.
    std::multimap<std::int32_t, std::u16string> byNumber;
    for (std::u16string& text : texts) {
      if (const auto number = CatalogStore::Instance().FileNumberOf(text)) {
        byNumber.emplace(*number, std::move(text));
      }
    }
    std::vector<std::u16string> sorted;
    sorted.reserve(byNumber.size());
    for (auto& [number, text] : byNumber) {
      sorted.push_back(std::move(text));
    }
    // The type is set only after the array exists: if TextArray throws, the cleared VARIANT stays
    // validly empty.
    guidList->parray = TextArray(sorted);
    guidList->vt = VT_ARRAY | VT_VARIANT;
    return S_OK;
  });
}

HRESULT CatalogParser::GetFilenumForGuid(BSTR guid, int* fileNumber) {
  if (fileNumber == nullptr) {
    return E_FAIL;
  }
  return com::CallAtBorder([&] {
    // The number is found by the GUID's hash alone, so an unlisted GUID that shares a hash gets
    // one too; PackageExists also checks the list.
    const auto number = CatalogStore::Instance().FileNumberOf(TextOfBstr(guid));
    if (!number) {
      return E_FAIL;
    }
    *fileNumber = *number;
    return S_OK;
  });
}

// Counts the list GetNextPackage walks, so an index equal to this count is the end.
HRESULT CatalogParser::PackageCount(ULONG* count) {
  if (count == nullptr) {
    return E_POINTER;
  }
  *count = static_cast<ULONG>(CatalogStore::Instance().PackageCount());
  return S_OK;
}

} // namespace catalog
