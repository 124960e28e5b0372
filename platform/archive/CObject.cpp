#include "platform/archive/CObject.h"

#include <mutex>

// The registry is a list threaded through the class records themselves, so registering
// during static initialisation allocates nothing and depends on no other static object.
struct ClassRegistryAccess {
  static constinit const CRuntimeClass* head;
  static constinit std::mutex lock;
  static const CRuntimeClass*& Next(const CRuntimeClass& c) {
    return const_cast<CRuntimeClass&>(c).m_pNextClass;
  }
};
constinit const CRuntimeClass* ClassRegistryAccess::head = nullptr;
constinit std::mutex ClassRegistryAccess::lock;

CRuntimeClass::CRuntimeClass(const char* className, UINT schema, CObject* (*create)(),
                             const CRuntimeClass* baseClass)
    : m_lpszClassName(className), m_wSchema(schema), m_pfnCreateObject(create),
      m_pBaseClass(baseClass) {
  std::lock_guard guard(ClassRegistryAccess::lock);
  // A module loaded into a program that carries the same record runs its constructor again on
  // the program's record when the dynamic linker binds both to one symbol: listing it twice
  // would close the list into a loop.
  for (const CRuntimeClass* c = ClassRegistryAccess::head; c; c = c->m_pNextClass)
    if (c == this) return;
  m_pNextClass = ClassRegistryAccess::head;
  ClassRegistryAccess::head = this;
}

CRuntimeClass::~CRuntimeClass() {
  std::lock_guard guard(ClassRegistryAccess::lock);
  for (const CRuntimeClass** link = &ClassRegistryAccess::head; *link;
       link = &ClassRegistryAccess::Next(**link)) {
    if (*link == this) {
      *link = m_pNextClass;
      break;
    }
  }
}

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
  for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass) {
    if (c == base) return true;
  }
  return false;
}

const CRuntimeClass* CRuntimeClass::FromName(std::string_view className) {
  std::lock_guard guard(ClassRegistryAccess::lock);
  // The earliest registration of a name wins, so walk to the end of the (newest-first) list.
  const CRuntimeClass* found = nullptr;
  for (const CRuntimeClass* c = ClassRegistryAccess::head; c; c = c->m_pNextClass) {
    if (className == c->m_lpszClassName) found = c;
  }
  return found;
}

const CRuntimeClass CObject::classCObject("CObject", kNotSerializableSchema, nullptr, nullptr);

void CObject::Serialize(CArchive&) {}
