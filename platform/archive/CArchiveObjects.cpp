// CArchive: class tags and object references.
#include "platform/archive/CArchive.h"

#include <memory>

namespace {

constexpr WORD kNullTag = 0x0000;
constexpr WORD kNewClassTag = 0xFFFF;
// Short class references are 0x8000|n with n below 0x7FFF, so the largest is 0xFFFE and cannot be
// mistaken for the new-class tag.
constexpr WORD kClassTag = 0x8000;
constexpr WORD kBigObjectTag = 0x7FFF;
constexpr DWORD kBigClassTag = 0x80000000u;
// Keeps bit 31 of every number free, because the DWORD form uses it to mark classes.
constexpr DWORD kMaxIndex = 0x7FFFFFFEu;
constexpr WORD kMaxClassNameLength = 64;

} // namespace

// Storing and loading both number through here, so they agree only if they call it at the same
// points. When loading, each call is paired with one push_back, which keeps a number equal to its
// index in m_loadArray.
DWORD CArchive::NextIndex() {
  if (m_mapCount > kMaxIndex) {
    Fail(CArchiveException::genericException, "too many classes and objects in one archive");
  }
  return m_mapCount++;
}

// Class 5 becomes 0x8005 and object 5 becomes 0x0005; class 0x7FFF becomes the WORD 0x7FFF and the
// DWORD 0x80007FFF.
void CArchive::WriteReference(DWORD index, bool isClass) {
  if (index < kBigObjectTag) {
    *this << static_cast<WORD>(isClass ? (kClassTag | index) : index);
  } else {
    *this << kBigObjectTag << (isClass ? (kBigClassTag | index) : index);
  }
}

void CArchive::WriteNewOrKnownClass(const CRuntimeClass* cls) {
  if (!cls->IsSerializable()) {
    Fail(CArchiveException::genericException,
         std::string("class ") + cls->m_lpszClassName + " cannot be stored");
  }
  if (auto it = m_storeMap.find(cls); it != m_storeMap.end()) {
    WriteReference(it->second, true);
    return;
  }
  const std::string_view name = cls->m_lpszClassName;
  *this << kNewClassTag << cls->StoredSchema() << static_cast<WORD>(name.size());
  Write(name.data(), name.size());
  m_storeMap.emplace(cls, NextIndex());
}

void CArchive::WriteClass(const CRuntimeClass* cls) {
  NeedStoring();
  WriteNewOrKnownClass(cls);
}

void CArchive::WriteObject(const CObject* object) {
  NeedStoring();
  if (!object) {
    *this << kNullTag;
    return;
  }
  // Objects are recognised by address, so a stored object must stay alive until storing ends; a
  // new one at the same address would be written as a reference to it.
  if (auto it = m_storeMap.find(object); it != m_storeMap.end()) {
    WriteReference(it->second, false);
    return;
  }
  // In a new archive the first object's class gets 1 and the object 2. A second object of that
  // class is written with tag 0x8001 and gets 3; storing the first again writes just 0x0002.
  WriteNewOrKnownClass(object->GetRuntimeClass());
  // Numbered before Serialize, so a cycle back to this object writes a reference instead of
  // recursing forever, and nested objects get later numbers.
  m_storeMap.emplace(object, NextIndex());
  // Serialize of a stored object does not change it; the framework's signature is non-const.
  const_cast<CObject*>(object)->Serialize(*this);
}

const CRuntimeClass* CArchive::ReadTag(const CRuntimeClass* requested, UINT* schema,
                                       DWORD* objectIndex) {
  // Faults in the tag are reported at its start, not behind the name or index already read.
  const std::uint64_t tagOffset = m_position;
  auto fail = [&](CArchiveException::Cause cause, std::string message) {
    throw CArchiveException(cause, std::move(message), tagOffset);
  };
  WORD tag = 0;
  *this >> tag;
  if (tag == kNewClassTag) {
    WORD storedSchema = 0;
    WORD nameLength = 0;
    *this >> storedSchema >> nameLength;
    if (nameLength >= kMaxClassNameLength) {
      fail(CArchiveException::badClass, "class name of " + std::to_string(nameLength) + " bytes");
    }
    std::string name(nameLength, '\0');
    Read(name.data(), name.size());
    const CRuntimeClass* cls = CRuntimeClass::FromName(name);
    if (!cls || !cls->IsSerializable()) fail(CArchiveException::badClass, "unknown class " + name);
    // A versionable class takes any stored schema and can adapt through GetObjectSchema; others
    // need an exact match.
    if (cls->StoredSchema() != storedSchema && !(cls->m_wSchema & VERSIONABLE_SCHEMA)) {
      fail(CArchiveException::badSchema, "class " + name + " with schema " +
                                             std::to_string(storedSchema) + ", expected " +
                                             std::to_string(cls->StoredSchema()));
    }
    if (requested && !cls->IsDerivedFrom(requested)) {
      fail(CArchiveException::badClass,
           "class " + name + " where " + requested->m_lpszClassName + " was expected");
    }
    NextIndex();
    m_loadArray.push_back(LoadEntry{cls, nullptr, true, storedSchema});
    *schema = storedSchema;
    return cls;
  }
  DWORD index = tag;
  if (tag == kBigObjectTag) {
    *this >> index;
  } else if (tag & kClassTag) {
    // Widens a short class tag to the DWORD layout, so both sizes are decoded alike below: 0x8005
    // becomes 0x80000005, then class entry 5.
    index = kBigClassTag | (tag & ~kClassTag);
  }
  const bool isClass = (index & kBigClassTag) != 0;
  index &= ~kBigClassTag;
  if (index >= m_loadArray.size()) {
    fail(CArchiveException::badIndex, "reference to entry " + std::to_string(index) +
                                          " of " + std::to_string(m_loadArray.size() - 1) +
                                          " read so far");
  }
  const LoadEntry& entry = m_loadArray[index];
  if (isClass) {
    // Tag 0x8000 is refused here too: entry 0 is the null object, not a class.
    if (!entry.isClass) fail(CArchiveException::badIndex, "class reference to a non-class entry");
    if (requested && !entry.cls->IsDerivedFrom(requested)) {
      fail(CArchiveException::badClass, std::string("class ") + entry.cls->m_lpszClassName +
                                            " where " + requested->m_lpszClassName +
                                            " was expected");
    }
    *schema = entry.schema;
    return entry.cls;
  }
  if (index != 0 && (entry.isClass || !entry.object)) {
    fail(CArchiveException::badIndex, "object reference to entry " + std::to_string(index) +
                                          ", which is no object");
  }
  *objectIndex = index;
  return nullptr;
}

const CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* requested, UINT* schema) {
  NeedLoading();
  UINT storedSchema = 0;
  DWORD objectIndex = 0;
  const CRuntimeClass* cls = ReadTag(requested, &storedSchema, &objectIndex);
  if (!cls) Fail(CArchiveException::badClass, "an object where a class record was expected");
  if (schema) *schema = storedSchema;
  return cls;
}

CObject* CArchive::ReadObject(const CRuntimeClass* requested, bool* created) {
  NeedLoading();
  if (created) *created = false;
  const std::uint64_t tagOffset = m_position;
  UINT storedSchema = 0;
  DWORD objectIndex = 0;
  const CRuntimeClass* cls = ReadTag(requested, &storedSchema, &objectIndex);
  if (!cls) {
    // Null is accepted whatever class is requested and even when references are disallowed.
    if (objectIndex == 0) return nullptr;
    CObject* object = m_loadArray[objectIndex].object;
    if (!m_allowReferences) {
      throw CArchiveException(CArchiveException::badIndex,
                              "object " + std::to_string(objectIndex) + " is referenced twice",
                              tagOffset);
    }
    // ReadTag compares the requested class with class tags only, so a referenced object is checked
    // here.
    if (requested && !object->IsKindOf(requested)) {
      throw CArchiveException(CArchiveException::badClass,
                              std::string("object of class ") +
                                  object->GetRuntimeClass()->m_lpszClassName + " where " +
                                  requested->m_lpszClassName + " was expected",
                              tagOffset);
    }
    return object;
  }
  std::unique_ptr<CObject> object(cls->CreateObject());
  const std::size_t slot = m_loadArray.size();
  NextIndex();
  // Entered before Serialize, as in WriteObject, so fields can refer back to the object still
  // being read. The entry does not own it.
  m_loadArray.push_back(LoadEntry{cls, object.get(), false, storedSchema});
  // Nested ReadObject calls replace the schema, so it is put back for the outer object's remaining
  // fields.
  const UINT savedSchema = m_objectSchema;
  m_objectSchema = storedSchema;
  try {
    object->Serialize(*this);
  } catch (...) {
    // References to the half-read object are refused from now on; it is deleted here.
    m_loadArray[slot].object = nullptr;
    m_objectSchema = savedSchema;
    throw;
  }
  m_objectSchema = savedSchema;
  if (created) *created = true;
  // Ownership passes to the caller, while m_loadArray keeps a plain pointer, so the object must
  // stay alive as long as later references to it can be read.
  return object.release();
}
