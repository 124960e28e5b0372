#pragma once
// Where a root storage's tree is saved: a compound file on disk (replaced through a temporary
// file and a rename) or the whole content of a stream.

#include "platform/com/ComPtr.h"
#include "platform/com/Stream.h"
#include "platform/storage/internal/Element.h"

#include <filesystem>

namespace storage::internal {

class FileBacking final : public Backing {
 public:
  explicit FileBacking(std::filesystem::path path) : m_path(std::move(path)) {}
  HRESULT Save(const Element& root) override;
  HRESULT Load(Element& root, std::string& error) override;
  std::wstring Name() const override;

 private:
  std::filesystem::path m_path;
};

class StreamBacking final : public Backing {
 public:
  /// Holds a reference to `stream`; saving replaces its whole content.
  explicit StreamBacking(IStream* stream) : m_stream(stream) {}
  HRESULT Save(const Element& root) override;
  HRESULT Load(Element& root, std::string& error) override;

 private:
  com::ComPtr<IStream> m_stream;
};

} // namespace storage::internal
