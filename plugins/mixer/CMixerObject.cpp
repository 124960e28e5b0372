/*
 * Writes a record's runtime class and Serialize data into a named child stream, and reads them
 * back through the same Serialize.
 */
#include "plugins/mixer/CMixerObject.h"

#include "plugins/mixer/MixerStorage.h"

namespace mixer {

IMPLEMENT_DYNCREATE(CMixerObject, CObject)

HRESULT CMixerObject::SaveToStorage(IStorage* storage, const char* name) {
  com::ComPtr<IStream> stream = CreateChildStream(storage, name);
  if (!stream) return S_OK;
  return StoreArchive(stream.Get(), [&](CArchive& ar) {
    ar.WriteClass(GetRuntimeClass());
    Serialize(ar);
  });
}

HRESULT CMixerObject::LoadFromStorage(IStorage* storage, const char* name) {
  com::ComPtr<IStream> stream = OpenChildStream(storage, name);
  if (!stream) return S_OK;
  return LoadArchive(stream.Get(), [&](CArchive& ar) {
    UINT schema = 0;
    ar.ReadClass(GetRuntimeClass(), &schema);
    // Any other schema skips the fields, so the record keeps the values it had.
    if (schema == 1) Serialize(ar);
  });
}

}  // namespace mixer
