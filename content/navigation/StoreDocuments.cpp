/*
 * Moves text and XML documents between strings, COM streams and the package store. Reading goes
 * from the store's stream through ReadStreamText into a string, which ParseOrReason can turn into
 * a document; writing wraps the string in a memory stream first. Parse failures come back as null,
 * whereas stream and store failures come back as an HRESULT. LockedNode stands apart and ties a
 * node reference to the node's own lock.
 */
#include "content/navigation/StoreDocuments.h"

#include "content/schema/CNodeException.h"
#include "platform/com/WideText.h"
#include "platform/storage/MemoryStream.h"


namespace navigation {

HRESULT ReadDataFileText(IPackageStore* store, const std::string& path, std::string& bytes) {
  if (store == nullptr) return E_FAIL;
  com::ComPtr<IStream> stream;
  const HRESULT hr = store->ReadDataFile(com::FromUtf8(path).c_str(), stream.Put());
  if (FAILED(hr)) return hr;
  // A successful read that hands out no stream still counts as a failure.
  if (!stream) return E_FAIL;
  return ReadStreamText(stream.Get(), bytes);
}

HRESULT WriteDataFileText(IPackageStore* store, const std::string& path, const std::string& bytes) {
  if (store == nullptr) return E_FAIL;
  com::ComPtr<IStream> stream;
  const HRESULT hr = TextStream(bytes, stream.Put());
  if (FAILED(hr)) return hr;
  return store->WriteDataFile(com::FromUtf8(path).c_str(), stream.Get(), TRUE);
}

schema::XmlDocumentPtr ParseOrNull(const std::string& bytes, const std::string& name) {
  std::string reason;
  return ParseOrReason(bytes, name, reason);
}

schema::XmlDocumentPtr ParseOrReason(const std::string& bytes, const std::string& name, std::string& reason) {
  try {
    schema::XmlDocumentPtr document = schema::XmlDocument::Parse(bytes, name);
    // Parsing can succeed without yielding a root element, so callers that get a document may rely
    // on its root. `reason` is left untouched on success.
    if (xmlDocGetRootElement(document->Get())) return document;
    reason = "Document is empty";
  } catch (const schema::CNodeException& error) {
    reason = error.GetMessage();
  } catch (...) {
    reason = "Document cannot be parsed";
  }
  return nullptr;
}

schema::XmlDocumentPtr ReadDataDocument(IPackageStore* store, const std::string& path) {
  std::string bytes;
  if (FAILED(ReadDataFileText(store, path, bytes))) return nullptr;
  return ParseOrNull(bytes, path);
}

HRESULT TextStream(const std::string& bytes, IStream** stream) {
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  return storage::CreateMemoryStream({data, bytes.size()}, stream);
}

HRESULT DocumentStream(const schema::XmlDocument& document, IStream** stream) {
  return TextStream(document.Serialize(), stream);
}

HRESULT ReadStreamText(IStream* stream, std::string& bytes) {
  if (stream == nullptr) return E_POINTER;
  bytes.clear();
  char buffer[65536];
  for (;;) {
    ULONG read = 0;
    const HRESULT hr = stream->Read(buffer, sizeof buffer, &read);
    if (FAILED(hr)) return hr;
    // A read shorter than the buffer is not taken as the end; only zero bytes ends the loop. After
    // a failed read, `bytes` keeps what arrived earlier.
    if (read == 0) return S_OK;
    bytes.append(buffer, read);
  }
}

LockedNode::LockedNode(const com::ComPtr<IUnknown>& unknown) {
  if (unknown && SUCCEEDED(unknown.As(object)) && object) {
    // `lock` is declared after `object`, so it is destroyed first and the mutex is released while
    // the node is still referenced.
    lock = std::unique_lock(object->GetLock());
  } else {
    object = nullptr;
  }
}

} // namespace navigation
