#pragma once
// Reading and writing the fields of a parameter value at their byte offsets (values need not
// be aligned).

#include <cstddef>
#include <cstring>

namespace pluginhost::access {

template <class T>
T ReadField(const void* value, std::size_t offset) {
  T field;
  std::memcpy(static_cast<void*>(&field), static_cast<const unsigned char*>(value) + offset,
              sizeof field);
  return field;
}

template <class T>
void WriteField(void* value, std::size_t offset, T field) {
  std::memcpy(static_cast<unsigned char*>(value) + offset, static_cast<const void*>(&field),
              sizeof field);
}

} // namespace pluginhost::access
