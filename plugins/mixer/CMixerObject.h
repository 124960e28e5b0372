#pragma once
// CMixerObject: the base of the mixer's records. Each record writes itself into one named
// stream of a storage (its class tag, then its fields) and reads itself back; a missing
// stream on loading keeps the record's values, a broken one answers E_FAIL.
#include "platform/archive/CObject.h"
#include "platform/com/Storage.h"

namespace mixer {

/// The schema of every record class: versionable, schema 1.
inline constexpr UINT kRecordSchema = VERSIONABLE_SCHEMA | 1;

class CMixerObject : public CObject {
  DECLARE_DYNCREATE(CMixerObject)

 public:
  /// Writes the class tag and the fields into a new stream `name` of `storage`. S_OK, also
  /// when the stream cannot be created; E_FAIL when writing fails. [UI thread]
  virtual HRESULT SaveToStorage(IStorage* storage, const char* name);
  /// Reads the stream `name`: its class tag must name this record's class (or one derived
  /// from it). S_OK, also when the stream is missing; E_FAIL for a broken stream, which may
  /// leave the fields read before the fault. [UI thread]
  virtual HRESULT LoadFromStorage(IStorage* storage, const char* name);
};

}  // namespace mixer
