#include "content/schema/CSchemaString.h"

#include "content/schema/CNodeException.h"

namespace schema {

std::size_t CSchemaString::CharacterCount() const {
  std::size_t count = 0;
  for (const char c : m_value) {
    // Continuation bytes of a multi-byte sequence do not start a character.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      ++count;
    }
  }
  return count;
}

void CSchemaString::CheckMinLength(std::size_t minimum) const {
  if (CharacterCount() < minimum) {
    throw CNodeException(0, "Validation error");
  }
}

void CSchemaString::CheckLength(std::size_t length) const {
  if (CharacterCount() != length) {
    throw CNodeException(0, "Validation error");
  }
}

} // namespace schema
