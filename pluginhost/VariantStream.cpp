/*
 * Turns one VARIANT into bytes and back. The type word goes first, and it alone selects one of
 * four forms: array, object, value by width or text. Writer and reader test for them in the same
 * order, so a change to one chain needs the same change in the other. Both go through helpers that
 * turn a short transfer into an error, and a length read from the stream is checked before memory
 * is allocated for it. The list of recreatable classes is the only state shared between calls, and
 * a mutex guards it.
 */
#include "pluginhost/VariantStream.h"

#include "platform/com/ComPtr.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/PersistStream.h"
#include "platform/com/WideText.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace pluginhost {

namespace {

/// Bytes of a value stored by its own width; 0 for the types stored as text (64-bit integers
/// among them) or otherwise.
ULONG StreamSizeOf(VARTYPE vt) {
  // The 0 sends a single 64-bit integer to the text form, while as an array's base type it makes
  // WriteArray and ReadArray refuse the array.
  return vt == VT_I8 || vt == VT_UI8 ? 0 : com::FixedSizeOf(vt);
}

std::mutex g_classesMutex;
std::vector<CLSID> g_recreatable;

bool IsRecreatable(REFCLSID clsid) {
  std::lock_guard lock(g_classesMutex);
  return std::find(g_recreatable.begin(), g_recreatable.end(), clsid) != g_recreatable.end();
}

// A stream may report success and still take fewer bytes. That becomes an error here, so callers
// need to test the HRESULT only.
HRESULT WriteAll(IStream* stream, const void* data, std::size_t size) {
  ULONG written = 0;
  const HRESULT hr = stream->Write(data, static_cast<ULONG>(size), &written);
  if (FAILED(hr)) return hr;
  return written == size ? S_OK : STG_E_WRITEFAULT;
}

HRESULT ReadAll(IStream* stream, void* data, std::size_t size) {
  ULONG read = 0;
  const HRESULT hr = stream->Read(data, static_cast<ULONG>(size), &read);
  if (FAILED(hr)) return hr;
  return read == size ? S_OK : STG_E_READFAULT;
}

/// Bytes from the seek pointer to the end of the stream.
HRESULT BytesLeft(IStream* stream, ULONGLONG& left) {
  ULONGLONG position = 0;
  STATSTG stat{};
  HRESULT hr = stream->Seek(0, STREAM_SEEK_CUR, &position);
  if (SUCCEEDED(hr)) hr = stream->Stat(&stat, STATFLAG_NONAME);
  if (FAILED(hr)) return hr;
  // A seek pointer may lie past the end. Without the comparison the unsigned subtraction would
  // wrap to a huge count and let any length through.
  left = stat.cbSize > position ? stat.cbSize - position : 0;
  return S_OK;
}

// Reads a length, least significant byte first (06 00 00 00 is 6), and fails when fewer bytes than
// that remain. ReadArray and ReadText size their buffers from it, so a damaged length of
// 0xFFFFFFFF in a short stream fails before anything is allocated.
HRESULT ReadLength(IStream* stream, DWORD& n) {
  std::uint8_t bytes[4];
  const HRESULT hr = ReadAll(stream, bytes, 4);
  if (FAILED(hr)) return hr;
  n = DWORD{bytes[0]} | DWORD{bytes[1]} << 8 | DWORD{bytes[2]} << 16 | DWORD{bytes[3]} << 24;
  ULONGLONG left = 0;
  if (FAILED(BytesLeft(stream, left)) || n > left) return STG_E_READFAULT;
  return S_OK;
}

HRESULT WriteLength(IStream* stream, DWORD n) {
  const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8),
                                 static_cast<std::uint8_t>(n >> 16),
                                 static_cast<std::uint8_t>(n >> 24)};
  return WriteAll(stream, bytes, 4);
}

// Values are kept little-endian in memory on every target this builds for, so the bytes of a
// fixed-size value are its stored form.
static_assert(std::endian::native == std::endian::little);

HRESULT WriteObject(IStream* stream, IUnknown* object) {
  if (!object) return WriteClassStm(stream, GUID{});
  com::ComPtr<IPersistStream> persist;
  if (FAILED(object->QueryInterface(IID_IPersistStream, persist.PutVoid())) || !persist)
    return E_NOINTERFACE;
  // Writes the class id and then the object's own data, the order in which ReadObject takes them
  // back.
  return OleSaveToStream(persist.Get(), stream);
}

// The lower bound is not stored: an array that started at 1 is read back starting at 0.
HRESULT WriteArray(IStream* stream, const SAFEARRAY* array, VARTYPE base) {
  const ULONG size = StreamSizeOf(base);
  if (!array || size == 0 || SafeArrayGetDim(array) != 1) return E_FAIL;
  // The product is formed in 64 bits. 0x20000000 elements of 8 bytes make 0x100000000, which the
  // limit below refuses; in 32 bits it would wrap to 0.
  const std::uint64_t n = std::uint64_t{size} * array->rgsabound[0].cElements;
  if (n == 0 || n > 0xFFFFFFFFu) return E_FAIL;
  const HRESULT hr = WriteLength(stream, static_cast<DWORD>(n));
  if (FAILED(hr)) return hr;
  return WriteAll(stream, array->pvData, static_cast<std::size_t>(n));
}

HRESULT WriteText(IStream* stream, const VARIANT& value) {
  VARIANT text{};
  HRESULT hr = value.vt == VT_BSTR ? VariantCopy(&text, &value)
                                   : VariantChangeType(&text, &value, 0, VT_BSTR);
  if (FAILED(hr)) return hr;
  if (!text.bstrVal) {
    hr = WriteLength(stream, 0);
  } else {
    // SysStringLen keeps embedded null characters. The stored length counts bytes with the
    // terminator, so "Hi" is 3 units and gives 6, and an empty but non-null string gives 2, which
    // keeps it apart from the null string's 0.
    std::u16string units = com::ToUtf16(std::wstring_view(text.bstrVal, SysStringLen(text.bstrVal)));
    units.push_back(u'\0');
    hr = WriteLength(stream, static_cast<DWORD>(units.size() * 2));
    if (SUCCEEDED(hr)) hr = WriteAll(stream, units.data(), units.size() * 2);
  }
  VariantClear(&text);
  return hr;
}

HRESULT ReadObject(IStream* stream, VARTYPE vt, VARIANT& value) {
  CLSID clsid{};
  HRESULT hr = ReadClassStm(stream, &clsid);
  if (FAILED(hr)) return hr;
  // The type is set before any creation is tried, so a null object still comes back as VT_UNKNOWN
  // or VT_DISPATCH.
  value.vt = vt;
  value.punkVal = nullptr;
  // A class that is not on the list is not created: outside data must not choose the code
  // that runs. The value is the null object a failed creation leaves.
  if (clsid == GUID{} || !IsRecreatable(clsid)) return S_OK;
  com::ComPtr<IPersistStream> persist;
  if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IPersistStream,
                              persist.PutVoid())) ||
      FAILED(persist->Load(stream)))
    return S_OK;
  // Both object types share one pointer slot in the union, so the interface asked for must be the
  // one that vt promises. The reference gained by QueryInterface passes to the value, while
  // `persist` releases its own.
  const IID& iid = vt == VT_DISPATCH ? IID_IDispatch : IID_IUnknown;
  IUnknown* object = nullptr;
  if (SUCCEEDED(persist->QueryInterface(iid, reinterpret_cast<void**>(&object))))
    value.punkVal = object;
  return S_OK;
}

HRESULT ReadArray(IStream* stream, VARTYPE vt, VARIANT& value) {
  const auto base = static_cast<VARTYPE>(vt & ~VT_ARRAY);
  const ULONG size = StreamSizeOf(base);
  DWORD n = 0;
  HRESULT hr = ReadLength(stream, n);
  if (FAILED(hr)) return hr;
  if (n == 0 || size == 0) return E_FAIL;
  std::vector<std::uint8_t> bytes(n);
  if (FAILED(hr = ReadAll(stream, bytes.data(), n))) return hr;
  // Only whole elements are kept: 10 bytes with base VT_I4 give 2 elements, and the last 2 bytes
  // are read but dropped.
  SAFEARRAY* array = SafeArrayCreateVector(base, 0, n / size);
  if (!array) return E_OUTOFMEMORY;
  std::memcpy(array->pvData, bytes.data(), std::size_t{n / size} * size);
  value.vt = vt;
  value.parray = array;
  return S_OK;
}

HRESULT ReadText(IStream* stream, VARTYPE vt, VARIANT& value) {
  DWORD n = 0;
  HRESULT hr = ReadLength(stream, n);
  if (FAILED(hr)) return hr;
  // A text is a null string (0) or whole UTF-16 units ending in a terminator.
  if (n != 0 && (n < 2 || n % 2 != 0)) return E_FAIL;
  VARIANT text{};
  text.vt = VT_BSTR;
  if (n != 0) {
    std::u16string units(n / 2, u'\0');
    if (FAILED(hr = ReadAll(stream, units.data(), n))) return hr;
    // The stored terminator is dropped because SysAllocStringLen adds its own; left in, it would
    // count as a character of the string.
    units.pop_back();
    const std::wstring wide = com::FromUtf16(units);
    text.bstrVal = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    if (!text.bstrVal) return E_OUTOFMEMORY;
  }
  if (vt == VT_BSTR) {
    // The string's ownership moves with this plain copy, so `text` must not be cleared on this
    // path.
    value = text;
    return S_OK;
  }
  // An empty value was stored as text too. Its bytes are consumed, and `value` stays as the caller
  // initialised it.
  if (vt == VT_EMPTY) {
    VariantClear(&text);
    return S_OK;
  }
  hr = VariantChangeType(&value, &text, 0, vt);
  VariantClear(&text);
  return hr;
}

} // namespace

HRESULT WriteVariantToStream(IStream* stream, const VARIANT& value) {
  if (!stream) return E_POINTER;
  const std::uint8_t vtBytes[2] = {static_cast<std::uint8_t>(value.vt),
                                   static_cast<std::uint8_t>(value.vt >> 8)};
  HRESULT hr = WriteAll(stream, vtBytes, 2);
  if (FAILED(hr)) return hr;
  if (value.vt & VT_ARRAY) return WriteArray(stream, value.parray, value.vt & ~VT_ARRAY);
  if (com::IsObjectVarType(value.vt)) return WriteObject(stream, value.punkVal);
  // The union's members start at one address, so the first `size` bytes from llVal are the value,
  // whichever member holds it.
  if (const ULONG size = StreamSizeOf(value.vt)) return WriteAll(stream, &value.llVal, size);
  return WriteText(stream, value);
}

HRESULT ReadVariantFromStream(IStream* stream, VARIANT& value) {
  if (!stream) return E_POINTER;
  VariantClear(&value);
  HRESULT hr = stream->Seek(0, STREAM_SEEK_SET, nullptr);
  if (FAILED(hr)) return hr;
  std::uint8_t vtBytes[2];
  if (FAILED(hr = ReadAll(stream, vtBytes, 2))) return hr;
  // The bytes 03 20 give 0x2003, which is VT_ARRAY | VT_I4. The array flag is tested first, since
  // the remaining bits then name the element type.
  const auto vt = static_cast<VARTYPE>(vtBytes[0] | vtBytes[1] << 8);
  VARIANT read{};
  if (vt & VT_ARRAY) {
    hr = ReadArray(stream, vt, read);
  } else if (com::IsObjectVarType(vt)) {
    hr = ReadObject(stream, vt, read);
  } else if (const ULONG size = StreamSizeOf(vt)) {
    read.vt = vt;
    hr = ReadAll(stream, &read.llVal, size);
  } else if (com::IsSupportedVarType(vt) && vt != VT_NULL) {
    hr = ReadText(stream, vt, read);
  } else {
    hr = E_FAIL;
  }
  // A reader may fail after it has filled part of `read`; clearing it frees that part, and the
  // caller's value stays empty.
  if (FAILED(hr)) {
    VariantClear(&read);
    return hr;
  }
  // Hands over any string, array or object in `read` without copying it, so `read` is not cleared
  // afterwards.
  value = read;
  return S_OK;
}

void SetRecreatableClasses(std::span<const CLSID> classes) {
  std::lock_guard lock(g_classesMutex);
  g_recreatable.assign(classes.begin(), classes.end());
}

} // namespace pluginhost
