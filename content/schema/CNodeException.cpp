/*
 * Stores the code and moves the message text into the exception.
 */
#include "content/schema/CNodeException.h"

#include <utility>

namespace schema {

CNodeException::CNodeException(int code, std::string message)
    : m_code(code), m_message(std::move(message)) {}

} // namespace schema
