#pragma once
// A growable array of job GUIDs (storage grown with realloc: 1 element, then doubled).

#include "platform/com/Guid.h"

namespace download {

struct CGuidArray {
  CGuidArray() = default;
  CGuidArray(const CGuidArray&) = delete;
  CGuidArray& operator=(const CGuidArray&) = delete;
  /// Frees the storage (RemoveAll), so that an array dropped on an error path leaks nothing.
  ~CGuidArray() { RemoveAll(); }

  /// Appends `guid`; false when memory runs out (the array is unchanged).
  bool Append(const GUID& guid);
  /// The first index holding `guid` (its 16 bytes compared), or -1.
  int IndexOf(const GUID& guid) const;
  /// Frees the storage; count and capacity become 0.
  void RemoveAll();

  GUID* data = nullptr;
  int count = 0;
  int capacity = 0;
};

} // namespace download
