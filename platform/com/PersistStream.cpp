/*
 * Converts class ids to and from a fixed 16-byte form and builds object saving and loading on top
 * of it. Saving puts the class id first, because loading must know which class to create before
 * that object can read its own data. Both directions work at the stream's current position and do
 * not rewind after a failure.
 */
#include "platform/com/PersistStream.h"

#include "platform/com/ComPtr.h"
#include "platform/com/ComRuntime.h"

namespace {

constexpr ULONG kClassIdBytes = 16;

} // namespace

HRESULT WriteClassStm(IStream* stream, REFCLSID clsid) {
  if (!stream) return E_POINTER;
  BYTE bytes[kClassIdBytes];
  // Shifting out single bytes makes the layout independent of the machine's byte order: Data1
  // 0x11223344 is stored as 44 33 22 11.
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<BYTE>(clsid.Data1 >> (8 * i));
  for (int i = 0; i < 2; ++i) bytes[4 + i] = static_cast<BYTE>(clsid.Data2 >> (8 * i));
  for (int i = 0; i < 2; ++i) bytes[6 + i] = static_cast<BYTE>(clsid.Data3 >> (8 * i));
  for (int i = 0; i < 8; ++i) bytes[8 + i] = clsid.Data4[i];
  ULONG written = 0;
  const HRESULT hr = stream->Write(bytes, kClassIdBytes, &written);
  if (FAILED(hr)) return hr;
  // A stream may report success and still take fewer bytes, so the count is checked too.
  return written == kClassIdBytes ? S_OK : STG_E_WRITEFAULT;
}

HRESULT ReadClassStm(IStream* stream, CLSID* clsid) {
  if (!stream || !clsid) return E_POINTER;
  *clsid = GUID_NULL;
  BYTE bytes[kClassIdBytes];
  ULONG read = 0;
  const HRESULT hr = stream->Read(bytes, kClassIdBytes, &read);
  if (FAILED(hr)) return hr;
  if (read != kClassIdBytes) return STG_E_READFAULT;
  CLSID id;
  // Each byte is widened to unsigned before shifting; as a plain int, a top byte of 0x80 or more
  // would be shifted into the sign bit.
  id.Data1 = static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
             static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
  id.Data2 = static_cast<std::uint16_t>(bytes[4] | bytes[5] << 8);
  id.Data3 = static_cast<std::uint16_t>(bytes[6] | bytes[7] << 8);
  for (int i = 0; i < 8; ++i) id.Data4[i] = bytes[8 + i];
  *clsid = id;
  return S_OK;
}

HRESULT OleSaveToStream(IPersistStream* object, IStream* stream) {
  if (!stream) return E_POINTER;
  if (!object) return WriteClassStm(stream, GUID_NULL);
  CLSID clsid{};
  // Asked before anything is written, so an object that cannot name its class leaves the stream
  // untouched.
  HRESULT hr = object->GetClassID(&clsid);
  if (FAILED(hr)) return hr;
  hr = WriteClassStm(stream, clsid);
  if (FAILED(hr)) return hr;
  return object->Save(stream, TRUE);
}

HRESULT OleLoadFromStream(IStream* stream, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (!stream) return E_POINTER;
  CLSID clsid{};
  HRESULT hr = ReadClassStm(stream, &clsid);
  if (FAILED(hr)) return hr;
  if (clsid == GUID_NULL) return REGDB_E_CLASSNOTREG;
  com::ComPtr<IPersistStream> persist;
  hr = com::CreateInstance(clsid, persist);
  if (FAILED(hr)) return hr;
  hr = persist->Load(stream);
  if (FAILED(hr)) return hr;
  // The caller's reference comes from this call; `persist` drops its own on return, so an object
  // without `iid` does not outlive the failure.
  return persist->QueryInterface(iid, object);
}
