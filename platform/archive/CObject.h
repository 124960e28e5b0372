#pragma once
// CObject and CRuntimeClass: the framework's object base with run-time class information,
// dynamic creation by class name and archive serialisation.
//
// A serialisable class declares itself with two macros:
//
//   class CTrack : public CObject {          // CTrack.h
//     DECLARE_SERIAL(CTrack)
//    public:
//     void Serialize(CArchive& ar) override;
//   };
//   IMPLEMENT_SERIAL(CTrack, CObject, 1)      // CTrack.cpp: class name "CTrack", schema 1
//
// DECLARE_DYNAMIC/IMPLEMENT_DYNAMIC give run-time class information only, DECLARE_DYNCREATE/
// IMPLEMENT_DYNCREATE add creation by name (schema 0xFFFF: not stored by itself). Every class
// record registers itself by name in its module while the module's static objects are built,
// so an archive can resolve a stored class name; it leaves the registry when the module unloads.

#include "platform/com/WinTypes.h"

#include <string_view>

class CArchive;
class CObject;

/// A schema ORed with this flag accepts stored objects of other schemas (the object's
/// Serialize asks CArchive::GetObjectSchema which one it reads).
inline constexpr UINT VERSIONABLE_SCHEMA = 0x80000000u;
/// The schema of classes that can be created but not stored by themselves.
inline constexpr UINT kNotSerializableSchema = 0xFFFF;

/// Run-time record of one class: its name, schema, base class and factory.
struct CRuntimeClass {
  /// Registers the record under `className` (a string literal) for FromName. [startup]
  CRuntimeClass(const char* className, UINT schema, CObject* (*create)(),
                const CRuntimeClass* baseClass);
  /// Leaves the registry (module unload). [shutdown]
  ~CRuntimeClass();
  CRuntimeClass(const CRuntimeClass&) = delete;
  CRuntimeClass& operator=(const CRuntimeClass&) = delete;

  /// A new object of this class, or nullptr when the class cannot be created by name.
  /// Throws std::bad_alloc when memory runs out.
  CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
  /// True when this class is `base` or derives from it.
  bool IsDerivedFrom(const CRuntimeClass* base) const;
  /// True when objects of the class can be written to and read from an archive.
  bool IsSerializable() const {
    return m_pfnCreateObject && (m_wSchema & ~VERSIONABLE_SCHEMA) != kNotSerializableSchema;
  }
  /// The schema that is stored (without the versionable flag).
  WORD StoredSchema() const { return static_cast<WORD>(m_wSchema & ~VERSIONABLE_SCHEMA); }

  /// The registered class of that exact (case-sensitive) name in this module, or nullptr.
  /// [any thread]
  static const CRuntimeClass* FromName(std::string_view className);

  const char* m_lpszClassName;
  UINT m_wSchema;
  CObject* (*m_pfnCreateObject)();
  const CRuntimeClass* m_pBaseClass;

 private:
  friend struct ClassRegistryAccess;
  /// The module's registry list. Set by the constructor alone: a record built a second time
  /// (a loaded module whose copy of it binds to the program's) keeps its place in the list.
  const CRuntimeClass* m_pNextClass;
};

/// Base of every object with run-time class information; owns nothing.
class CObject {
 public:
  static const CRuntimeClass classCObject;
  static const CRuntimeClass* GetThisClass() { return &classCObject; }

  virtual ~CObject() = default;
  /// The object's run-time class record.
  virtual const CRuntimeClass* GetRuntimeClass() const { return &classCObject; }
  /// Writes the object's fields (ar.IsStoring()) or reads them; throws CArchiveException on
  /// a malformed or short archive. The base has no fields.
  virtual void Serialize(CArchive& ar);
  /// True when the object's class is `cls` or derives from it.
  bool IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }
  /// True when the object can be stored in an archive.
  bool IsSerializable() const { return GetRuntimeClass()->IsSerializable(); }

 protected:
  CObject() = default;
  CObject(const CObject&) = default;
  CObject& operator=(const CObject&) = default;
};

/// The run-time class record of class `name`.
#define RUNTIME_CLASS(name) (&name::class##name)

#define DECLARE_DYNAMIC(name)                                        \
 public:                                                             \
  static const CRuntimeClass class##name;                            \
  static const CRuntimeClass* GetThisClass() { return &class##name; } \
  const CRuntimeClass* GetRuntimeClass() const override { return &class##name; }

#define DECLARE_DYNCREATE(name) \
  DECLARE_DYNAMIC(name)         \
  static CObject* CreateObject();

#define DECLARE_SERIAL(name) DECLARE_DYNCREATE(name)

#define IMPLEMENT_DYNAMIC(name, base) \
  const CRuntimeClass name::class##name(#name, kNotSerializableSchema, nullptr, RUNTIME_CLASS(base));

#define IMPLEMENT_DYNCREATE(name, base)                \
  CObject* name::CreateObject() { return new name; } \
  const CRuntimeClass name::class##name(#name, kNotSerializableSchema, name::CreateObject, \
                                        RUNTIME_CLASS(base));

#define IMPLEMENT_SERIAL(name, base, schema)           \
  CObject* name::CreateObject() { return new name; } \
  const CRuntimeClass name::class##name(#name, schema, name::CreateObject, RUNTIME_CLASS(base));
