#pragma once
// CNerbParams: the named parameters that plug-ins set on a song, saved with the project. Each
// value is a VARIANT kept under its parameter's GUID in text form ("{8-4-4-4-12}").
//
// In a storage: the stream "NerbParams" holds the archive form (a version word 1, the stored
// word, then the key list as a count and archive strings); the stream "NerbParams-i" holds
// value i of that list in the VARIANT stream form (VariantStream.h).

#include "platform/archive/CObject.h"
#include "platform/com/Storage.h"
#include "platform/com/Variant.h"
#include "player/ProjectValues.h"

#include <map>
#include <string>
#include <vector>

namespace pluginhost {

/// The record of a parameter request: the parameter's GUID, then its value.
using ParameterRecord = ProjectValueRecord;

class CNerbParams : public CObject {
  DECLARE_SERIAL(CNerbParams)

 public:
  CNerbParams() = default;
  /// Frees every value.
  ~CNerbParams() override;
  CNerbParams(const CNerbParams&) = delete;
  CNerbParams& operator=(const CNerbParams&) = delete;

  /// Copies the stored VARIANT of the record's key into the record as it is (the record then
  /// shares the stored string, array or object and must not free it); E_FAIL when absent.
  HRESULT Lookup(ParameterRecord& record) const;
  /// Stores a copy of the record's value under its key (a value that cannot be copied is
  /// stored as VT_ERROR with the failure code). S_OK.
  HRESULT SetValue(const ParameterRecord& record);
  /// Frees every value and empties the store.
  void RemoveAll();
  std::size_t Count() const { return m_values.size(); }

  /// Writes "NerbParams" and one stream per value. E_FAIL when "NerbParams" cannot be
  /// written; a value that cannot be written is left out without a report. [UI thread]
  HRESULT Save(IStorage* storage);
  /// Replaces the store with what `storage` holds. E_FAIL (the store unchanged) when
  /// "NerbParams" is missing or broken; a value stream that cannot be read is missing
  /// afterwards. [UI thread]
  HRESULT Load(IStorage* storage);

  /// The archive form of the key list. Loading bounds the count by the archive and throws
  /// CArchiveException on a short or broken archive (the store unchanged).
  void Serialize(CArchive& ar) override;

 private:
  std::map<std::string, VARIANT> m_values;
  std::vector<std::string> m_names;  ///< keys in the order they are saved and loaded
  DWORD m_word = 0;                  ///< stored with the list; nothing here changes it
};

} // namespace pluginhost
