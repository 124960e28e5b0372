#pragma once
// Bookkeeping documents in and out of the package store, documents and texts as streams, and
// the catalogue store's nodes held under their lock.

#include "content/schema/IXmlNode.h"
#include "content/schema/XmlDocument.h"
#include "content/store/IPackageStore.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Stream.h"

#include <mutex>
#include <string>

namespace navigation {

/// The whole data file at `path` read through `store`: S_OK with the bytes, or the read's
/// failure (E_FAIL without a store).
HRESULT ReadDataFileText(IPackageStore* store, const std::string& path, std::string& bytes);

/// `bytes` stored as the data file at `path` through `store`, overwriting. The write's result.
HRESULT WriteDataFileText(IPackageStore* store, const std::string& path, const std::string& bytes);

/// The document parsed from `bytes`, or null when they are no well-formed document.
schema::XmlDocumentPtr ParseOrNull(const std::string& bytes, const std::string& name);

/// ParseOrNull that also gives, with null, the parser's reason in `reason`.
schema::XmlDocumentPtr ParseOrReason(const std::string& bytes, const std::string& name, std::string& reason);

/// The data file at `path` read and parsed; null when it cannot be read or does not parse.
schema::XmlDocumentPtr ReadDataDocument(IPackageStore* store, const std::string& path);

/// A new memory stream at position 0 holding `bytes`.
HRESULT TextStream(const std::string& bytes, IStream** stream);

/// A new memory stream holding the serialised document. Throws schema::DomError.
HRESULT DocumentStream(const schema::XmlDocument& document, IStream** stream);

/// The bytes of `stream` from its position until a read brings none.
HRESULT ReadStreamText(IStream* stream, std::string& bytes);

/// A node the catalogue store handed out, its lock held while this object lives.
struct LockedNode {
  com::ComPtr<schema::IXmlNode> object;
  std::unique_lock<std::recursive_mutex> lock;

  LockedNode() = default;
  explicit LockedNode(const com::ComPtr<IUnknown>& unknown);
  xmlNodePtr Get() const { return object ? object->GetNode() : nullptr; }
  explicit operator bool() const { return Get() != nullptr; }
};

} // namespace navigation
