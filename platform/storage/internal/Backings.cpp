/*
 * Moves an element tree between memory and its backing, leaving the format itself to
 * WriteCompoundFile and ReadCompoundFile. A file is saved through a PendingFile, each step running
 * only if the one before succeeded, whereas a stream is rewritten in place.
 */
#include "platform/storage/internal/Backings.h"

#include "platform/com/WideText.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/MemoryStream.h"
#include "platform/storage/PendingFile.h"
#include "platform/storage/internal/CompoundFile.h"

namespace storage::internal {

HRESULT FileBacking::Save(const Element& root) {
  PendingFile pending;
  HRESULT hr = pending.Create(m_path);
  if (SUCCEEDED(hr)) hr = WriteCompoundFile(root, pending.Descriptor());
  if (SUCCEEDED(hr)) hr = pending.Publish();
  return hr;
}

HRESULT FileBacking::Load(Element& root, std::string& error) {
  std::vector<std::uint8_t> bytes;
  if (HRESULT hr = ReadFileContent(m_path, bytes); FAILED(hr)) {
    error = "cannot read " + m_path.string();
    return hr;
  }
  return ReadCompoundFile(bytes, root, error);
}

std::wstring FileBacking::Name() const { return com::FromUtf8(m_path.string()); }

HRESULT StreamBacking::Save(const Element& root) {
  std::vector<std::uint8_t> bytes;
  // The whole image is built in memory first, so a tree that cannot be written leaves the stream
  // untouched.
  if (HRESULT hr = WriteCompoundFile(root, bytes); FAILED(hr)) return hr;
  ULONG written = 0;
  HRESULT hr = m_stream->Seek(0, STREAM_SEEK_SET, nullptr);
  // Sizing before writing cuts off the tail of longer old content: 8192 bytes replaced by 4096
  // must end at 4096.
  if (SUCCEEDED(hr)) hr = m_stream->SetSize(bytes.size());
  if (SUCCEEDED(hr)) hr = m_stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
  // A short write can come with a success code, so the count is compared too.
  if (SUCCEEDED(hr) && written != bytes.size()) hr = STG_E_MEDIUMFULL;
  return hr;
}

HRESULT StreamBacking::Load(Element& root, std::string& error) {
  std::vector<std::uint8_t> bytes;
  if (HRESULT hr = ReadWholeStream(m_stream.Get(), bytes); FAILED(hr)) {
    error = "cannot read the stream";
    return hr;
  }
  return ReadCompoundFile(bytes, root, error);
}

} // namespace storage::internal
