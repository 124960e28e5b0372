#include "outside/catalog/SavedPagePlugins.h"

#include "platform/storage/MemoryStream.h"

#include <cstring>
#include <optional>
#include <span>

namespace outside {

namespace {

/// Limits of what a reader takes from a file: more is not a file this host wrote.
constexpr std::uint32_t kMostPlugins = 256;
constexpr std::uint32_t kMostTitleBytes = 4096;
constexpr std::uint32_t kMostStateBytes = 1 << 20;

void PutNumber(std::vector<std::uint8_t>& bytes, std::uint32_t number) {
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(number >> shift));
}

void PutBytes(std::vector<std::uint8_t>& bytes, std::span<const std::uint8_t> data) {
  PutNumber(bytes, static_cast<std::uint32_t>(data.size()));
  bytes.insert(bytes.end(), data.begin(), data.end());
}

/// Reads the stream's bytes front to back; every read fails once one ran past the end.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

  std::optional<std::uint32_t> Number() {
    if (m_bytes.size() - m_at < 4) return std::nullopt;
    std::uint32_t number = 0;
    for (int i = 0; i < 4; ++i) number |= std::uint32_t{m_bytes[m_at + i]} << (8 * i);
    m_at += 4;
    return number;
  }
  std::optional<std::span<const std::uint8_t>> Bytes(std::uint32_t most) {
    const std::optional<std::uint32_t> size = Number();
    if (!size || *size > most || m_bytes.size() - m_at < *size) return std::nullopt;
    const std::span<const std::uint8_t> data = m_bytes.subspan(m_at, *size);
    m_at += *size;
    return data;
  }
  bool AtEnd() const { return m_at == m_bytes.size(); }

 private:
  std::span<const std::uint8_t> m_bytes;
  std::size_t m_at = 0;
};

std::optional<SavedPagePlugin> ReadPlugin(Reader& reader) {
  SavedPagePlugin plugin;
  const auto clsid = reader.Bytes(sizeof(CLSID));
  const auto docked = reader.Number();
  const auto title = reader.Bytes(kMostTitleBytes);
  const auto state = reader.Bytes(kMostStateBytes);
  if (!clsid || clsid->size() != sizeof(CLSID) || !docked || !title || !state) return std::nullopt;
  std::memcpy(&plugin.clsid, clsid->data(), sizeof(CLSID));
  plugin.frame.docked = *docked != 0;
  plugin.frame.title.assign(title->begin(), title->end());
  plugin.state.assign(state->begin(), state->end());
  return plugin;
}

} // namespace

HRESULT WriteSavedPagePlugins(IStorage* storage, const std::vector<SavedPagePlugin>& plugins) {
  if (!storage) return E_POINTER;
  std::vector<std::uint8_t> bytes;
  PutNumber(bytes, static_cast<std::uint32_t>(plugins.size()));
  for (const SavedPagePlugin& plugin : plugins) {
    PutBytes(bytes, std::span(reinterpret_cast<const std::uint8_t*>(&plugin.clsid), sizeof(CLSID)));
    PutNumber(bytes, plugin.frame.docked ? 1 : 0);
    PutBytes(bytes, std::span(reinterpret_cast<const std::uint8_t*>(plugin.frame.title.data()), plugin.frame.title.size()));
    PutBytes(bytes, plugin.state);
  }
  com::ComPtr<IStream> stream;
  if (const HRESULT hr = storage->CreateStream(kPagePluginsStream, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE,
                                               0, 0, stream.Put());
      FAILED(hr))
    return hr;
  ULONG written = 0;
  const HRESULT hr = stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
  return FAILED(hr) ? hr : written == bytes.size() ? S_OK : STG_E_WRITEFAULT;
}

std::vector<SavedPagePlugin> ReadSavedPagePlugins(IStorage* storage) {
  com::ComPtr<IStream> stream;
  std::vector<std::uint8_t> bytes;
  if (!storage ||
      FAILED(storage->OpenStream(kPagePluginsStream, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, stream.Put())) ||
      FAILED(storage::ReadWholeStream(stream.Get(), bytes)))
    return {};
  Reader reader(bytes);
  const std::optional<std::uint32_t> count = reader.Number();
  if (!count || *count > kMostPlugins) return {};
  std::vector<SavedPagePlugin> plugins;
  for (std::uint32_t i = 0; i < *count; ++i) {
    std::optional<SavedPagePlugin> plugin = ReadPlugin(reader);
    if (!plugin) return {};
    plugins.push_back(std::move(*plugin));
  }
  return reader.AtEnd() ? plugins : std::vector<SavedPagePlugin>{};
}

} // namespace outside
