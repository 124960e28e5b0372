#pragma once
// The objects that one collection read has created: deleted when the read fails, so a failed
// read hands out nothing; objects that were only referenced are not among them.

#include "platform/archive/CArchive.h"

#include <memory>
#include <vector>

namespace archive::internal {

class LoadedObjects {
 public:
  LoadedObjects() = default;
  LoadedObjects(const LoadedObjects&) = delete;
  LoadedObjects& operator=(const LoadedObjects&) = delete;
  /// Deletes the objects unless Keep was called.
  ~LoadedObjects() {
    for (CObject* object : m_created) delete object;
  }

  /// Reads one object (any class) and remembers it when it is new.
  CObject* Read(CArchive& ar) {
    bool created = false;
    CObject* object = ar.ReadObject(nullptr, &created);
    if (created) {
      std::unique_ptr<CObject> guard(object);
      m_created.push_back(object);
      guard.release();
    }
    return object;
  }
  /// The read succeeded: the collection now holds the objects.
  void Keep() { m_created.clear(); }

 private:
  std::vector<CObject*> m_created;
};

} // namespace archive::internal
