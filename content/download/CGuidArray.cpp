#include "content/download/CGuidArray.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace download {

bool CGuidArray::Append(const GUID& guid) {
  if (count == capacity) {
    if (capacity > INT_MAX / 2) return false;
    const int grown = capacity == 0 ? 1 : capacity * 2;
    void* storage = std::realloc(data, static_cast<std::size_t>(grown) * sizeof(GUID));
    if (storage == nullptr) return false;
    data = static_cast<GUID*>(storage);
    capacity = grown;
  }
  data[count++] = guid;
  return true;
}

int CGuidArray::IndexOf(const GUID& guid) const {
  for (int i = 0; i < count; ++i) {
    if (std::memcmp(&data[i], &guid, sizeof(GUID)) == 0) return i;
  }
  return -1;
}

void CGuidArray::RemoveAll() {
  std::free(data);
  data = nullptr;
  count = 0;
  capacity = 0;
}

} // namespace download
