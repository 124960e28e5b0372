/*
 * Keeps parameter values in a map under their GUID text and saves them to a storage as one key
 * list plus numbered value streams. Save rebuilds the list from the map, and the position of a
 * name in it links that name to its stream. Load fills a separate object first and swaps it in at
 * the end, so a failure on the way leaves the store as it was.
 */
#include "pluginhost/CNerbParams.h"

#include "platform/archive/ArchiveGuard.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/StreamBytes.h"
#include "platform/com/ComPtr.h"
#include "pluginhost/VariantStream.h"

#include <utility>

namespace pluginhost {

IMPLEMENT_SERIAL(CNerbParams, CObject, VERSIONABLE_SCHEMA | 2)

namespace {

constexpr const wchar_t* kParamsStream = L"NerbParams";
constexpr DWORD kStreamMode = STGM_SHARE_EXCLUSIVE | STGM_READWRITE;

// Index 0 gives "NerbParams-0".
std::wstring ValueStreamName(std::size_t i) {
  return std::wstring(kParamsStream) + L"-" + std::to_wstring(i);
}

std::string KeyOf(const GUID& guid) { return com::GuidToString(guid); }

// The map does not release what its VARIANTs hold, so each one is cleared before the entries go.
void FreeValues(std::map<std::string, VARIANT>& values) {
  for (auto& [key, value] : values) VariantClear(&value);
  values.clear();
}

} // namespace

CNerbParams::~CNerbParams() { RemoveAll(); }

HRESULT CNerbParams::Lookup(ParameterRecord& record) const {
  auto it = m_values.find(KeyOf(record.key));
  if (it == m_values.end()) return E_FAIL;
  // A plain assignment: the record's former value is overwritten without being freed, and the new
  // one is valid only while the store keeps it.
  record.value = it->second;
  return S_OK;
}

HRESULT CNerbParams::SetValue(const ParameterRecord& record) {
  // A new key starts as an empty VARIANT, which VariantCopy needs because it clears its
  // destination first. That also frees the old value of an existing key.
  VARIANT& stored = m_values[KeyOf(record.key)];
  const HRESULT hr = VariantCopy(&stored, &record.value);
  if (FAILED(hr)) {
    // The caller still gets S_OK; the failure shows up when a later Lookup returns the VT_ERROR
    // value.
    VariantClear(&stored);
    stored.vt = VT_ERROR;
    stored.scode = hr;
  }
  return S_OK;
}

// m_word is left as it is.
void CNerbParams::RemoveAll() {
  FreeValues(m_values);
  m_names.clear();
}

void CNerbParams::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << DWORD{1} << m_word;
    ar.WriteCount(m_names.size());
    for (const std::string& name : m_names) ar << name;
    return;
  }
  DWORD version = 0;
  DWORD word = 0;
  ar >> version >> word;
  const DWORD count = ar.ReadCount();
  ar.EnsureAvailable(count, "parameter names");  // each name takes a length byte at least
  std::vector<std::string> names;
  names.reserve(count);
  for (DWORD i = 0; i < count; ++i) {
    std::string name;
    ar >> name;
    names.push_back(std::move(name));
  }
  // The members change only after every read has succeeded, so an exception above leaves them
  // untouched.
  m_word = word;
  m_names = std::move(names);
}

HRESULT CNerbParams::Save(IStorage* storage) {
  if (!storage) return E_FAIL;
  m_names.clear();
  // Taking the keys from the map puts the list in sorted key order, not in the order of the
  // SetValue calls.
  for (const auto& [key, value] : m_values) m_names.push_back(key);
  {
    // The block releases this stream before the value streams are created.
    com::ComPtr<IStream> stream;
    if (FAILED(storage->CreateStream(kParamsStream, STGM_CREATE | kStreamMode, 0, 0,
                                     stream.Put())))
      return E_FAIL;
    archive::StreamSink sink(stream.Get());
    const archive::Result result = archive::Guard([&] {
      CArchive ar(sink);
      Serialize(ar);
      // Closing inside the guard lets a failure while finishing the archive count as a failed
      // save.
      ar.Close();
    });
    if (!result) return E_FAIL;
  }
  for (std::size_t i = 0; i < m_names.size(); ++i) {
    auto it = m_values.find(m_names[i]);
    if (it == m_values.end()) continue;
    com::ComPtr<IStream> stream;
    if (FAILED(storage->CreateStream(ValueStreamName(i).c_str(), STGM_CREATE | kStreamMode, 0, 0,
                                     stream.Put())))
      continue;
    WriteVariantToStream(stream.Get(), it->second);
  }
  return S_OK;
}

HRESULT CNerbParams::Load(IStorage* storage) {
  if (!storage) return E_FAIL;
  // Owns whatever has been read so far, so its destructor frees the values on an early return.
  CNerbParams read;
  {
    com::ComPtr<IStream> stream;
    if (FAILED(storage->OpenStream(kParamsStream, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0,
                                   stream.Put())))
      return E_FAIL;
    archive::StreamSource source(stream.Get());
    const archive::Result result = archive::Guard([&] {
      CArchive ar(source);
      read.Serialize(ar);
      ar.Close();
    });
    if (!result) return E_FAIL;
  }
  // The index comes from the name list, so an unreadable stream 1 does not shift value 2. Its name
  // stays listed without a value.
  for (std::size_t i = 0; i < read.m_names.size(); ++i) {
    com::ComPtr<IStream> stream;
    if (FAILED(storage->OpenStream(ValueStreamName(i).c_str(), nullptr,
                                   STGM_READ | STGM_SHARE_EXCLUSIVE, 0, stream.Put())))
      continue;
    VARIANT value{};
    if (FAILED(ReadVariantFromStream(stream.Get(), value))) continue;
    VARIANT& stored = read.m_values[read.m_names[i]];
    VariantClear(&stored);  // a name listed twice keeps its last value
    // Hands ownership to the map, so `value` must not be cleared afterwards.
    stored = value;
  }
  // Emptying first means the swap leaves `read` with no values to free.
  RemoveAll();
  std::swap(m_values, read.m_values);
  std::swap(m_names, read.m_names);
  m_word = read.m_word;
  return S_OK;
}

} // namespace pluginhost
