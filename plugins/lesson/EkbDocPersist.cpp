// CEKB_Doc: the lesson state saved with the project.
#include "plugins/lesson/CEKB_Doc.h"

#include "plugins/lesson/LessonIds.h"

#include <cstring>

namespace lesson {

namespace {

constexpr char kSignature[8] = {'L', 'E', 'S', 'S', 'O', 'N', '0', '1'};

/// Reads exactly `size` bytes; false on a failure or a short read.
bool ReadExactly(IStream* stream, void* data, ULONG size) {
  ULONG read = 0;
  return SUCCEEDED(stream->Read(data, size, &read)) && read == size;
}

void PutInt(BYTE* at, int value) {
  const auto v = static_cast<std::uint32_t>(value);
  at[0] = static_cast<BYTE>(v);
  at[1] = static_cast<BYTE>(v >> 8);
  at[2] = static_cast<BYTE>(v >> 16);
  at[3] = static_cast<BYTE>(v >> 24);
}

int GetInt(const BYTE* at) {
  return static_cast<int>(static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
                          static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24);
}

} // namespace

HRESULT CEKB_Doc::GetClassID(CLSID* clsid) {
  if (!clsid) return E_POINTER;
  *clsid = kClsidLessonDoc;
  return S_OK;
}

HRESULT CEKB_Doc::IsDirty() { return m_dirty ? S_OK : S_FALSE; }

HRESULT CEKB_Doc::Load(IStream* stream) {
  if (!stream) return E_POINTER;
  char signature[8];
  if (!ReadExactly(stream, signature, sizeof signature)) return E_FAIL;
  if (std::memcmp(signature, kSignature, sizeof kSignature) != 0) return S_OK;
  BYTE fields[20];
  // Read all before keeping anything, so that a truncated stream applies no state.
  if (!ReadExactly(stream, fields, 4)) return E_FAIL;
  if (!ReadExactly(stream, fields + 4, 16)) return E_FAIL;
  m_savedDisplayType = GetInt(fields);
  for (int i = 0; i < 4; ++i) m_savedPartChannels[i] = GetInt(fields + 4 + 4 * i);
  m_savedStatePending = true;
  m_dirty = false;
  return S_OK;
}

HRESULT CEKB_Doc::Save(IStream* stream, BOOL clearDirty) {
  if (!stream) return E_POINTER;
  BYTE bytes[kLessonStateSize];
  std::memcpy(bytes, kSignature, sizeof kSignature);
  PutInt(bytes + 8, m_displayType);
  for (int i = 0; i < 4; ++i) PutInt(bytes + 12 + 4 * i, m_partChannels[i]);
  // Field by field, as the stream takes them; the first failing write ends the save.
  static constexpr ULONG kFieldSizes[] = {8, 4, 4, 4, 4, 4};
  ULONG offset = 0;
  for (ULONG size : kFieldSizes) {
    ULONG written = 0;
    const HRESULT hr = stream->Write(bytes + offset, size, &written);
    if (FAILED(hr)) return hr == STG_E_MEDIUMFULL ? hr : STG_E_CANTSAVE;
    if (written != size) return STG_E_CANTSAVE;  // a short write is no success
    offset += size;
  }
  if (clearDirty) m_dirty = false;
  return S_OK;
}

HRESULT CEKB_Doc::GetSizeMax(ULONGLONG* size) {
  if (!size) return E_POINTER;
  *size = kLessonStateSize;
  return S_OK;
}

} // namespace lesson
