// The state of an LV2 effect in a stream: its control inputs by port symbol, so that a state
// survives a plug-in version that reorders or adds ports. Layout, little-endian:
//   u32 count, then per control: u16 symbol length, the symbol bytes, f32 value.
#include "mixengine/lv2/Lv2Effect.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace lv2bridge {

namespace {

// A state larger than this is no state of ours.
constexpr ULONGLONG kMaxStateBytes = 1u << 20;

void Put(std::vector<std::uint8_t>& out, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out.insert(out.end(), bytes, bytes + size);
}

// Little-endian reads bounded by the bytes left.
class Reader {
 public:
  explicit Reader(const std::vector<std::uint8_t>& bytes) : m_bytes(bytes) {}
  bool Take(void* data, std::size_t size) {
    if (m_bytes.size() - m_next < size) return false;
    std::memcpy(data, m_bytes.data() + m_next, size);
    m_next += size;
    return true;
  }
  std::size_t Left() const { return m_bytes.size() - m_next; }

 private:
  const std::vector<std::uint8_t>& m_bytes;
  std::size_t m_next = 0;
};

}  // namespace

HRESULT Lv2Effect::GetClassID(CLSID* classId) {
  if (!classId) return E_POINTER;
  *classId = m_info.clsid;
  return S_OK;
}

HRESULT Lv2Effect::IsDirty() { return m_dirty.load() ? S_OK : S_FALSE; }

HRESULT Lv2Effect::Save(IStream* stream, BOOL clearDirty) {
  if (!stream) return E_POINTER;
  std::vector<std::uint8_t> out;
  const std::vector<Control>& controls = Controls();
  const auto count = static_cast<std::uint32_t>(controls.size());
  Put(out, &count, 4);
  for (const Control& c : controls) {
    const auto length = static_cast<std::uint16_t>(std::min<std::size_t>(c.symbol.size(), 0xFFFF));
    const float value = c.value->load();
    Put(out, &length, 2);
    Put(out, c.symbol.data(), length);
    Put(out, &value, 4);
  }
  ULONG written = 0;
  const HRESULT hr = stream->Write(out.data(), static_cast<ULONG>(out.size()), &written);
  if (FAILED(hr)) return hr;
  if (written != out.size()) return STG_E_WRITEFAULT;
  if (clearDirty) m_dirty.store(false);
  return S_OK;
}

HRESULT Lv2Effect::Load(IStream* stream) {
  if (!stream) return E_POINTER;
  STATSTG stat{};
  ULONGLONG position = 0;
  if (FAILED(stream->Stat(&stat, STATFLAG_NONAME)) || FAILED(stream->Seek(0, STREAM_SEEK_CUR, &position)))
    return E_FAIL;
  const ULONGLONG left = stat.cbSize > position ? stat.cbSize - position : 0;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::min(left, kMaxStateBytes)));
  ULONG read = 0;
  if (!bytes.empty() && (FAILED(stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read)) ||
                         read != bytes.size()))
    return E_FAIL;

  // Read everything first, then apply: a broken state changes nothing.
  Reader reader(bytes);
  std::uint32_t count = 0;
  if (!reader.Take(&count, 4) || count > reader.Left() / 6) return E_FAIL;
  std::vector<std::pair<std::string, float>> values;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint16_t length = 0;
    if (!reader.Take(&length, 2)) return E_FAIL;
    std::string symbol(length, '\0');
    float value = 0.0f;
    if (!reader.Take(symbol.data(), length) || !reader.Take(&value, 4)) return E_FAIL;
    values.emplace_back(std::move(symbol), value);
  }
  for (const auto& [symbol, value] : values)
    for (DWORD index = 0; index < Controls().size(); ++index)
      if (m_controls[index].symbol == symbol) SetParam(index, value);
  m_dirty.store(false);
  return S_OK;
}

HRESULT Lv2Effect::GetSizeMax(ULONGLONG* size) {
  if (!size) return E_POINTER;
  ULONGLONG total = 4;
  for (const Control& c : Controls()) total += 2 + std::min<std::size_t>(c.symbol.size(), 0xFFFF) + 4;
  *size = total;
  return S_OK;
}

}  // namespace lv2bridge
