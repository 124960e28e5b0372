#pragma once
// Failures of the XML tree itself, kept apart from the binding's own CNodeException.

#include "platform/com/HResult.h"

#include <stdexcept>
#include <string>

namespace schema {

/// A failure below the binding: an object without a node, a document without a root element,
/// a file that cannot be written, memory that cannot be had. Carries the HRESULT that says
/// which (E_POINTER, E_OUTOFMEMORY, STG_E_WRITEFAULT, ...).
class DomError : public std::runtime_error {
public:
  /// Builds the error from its result code and a short description for logs.
  DomError(HRESULT code, const std::string& what) : std::runtime_error(what), m_code(code) {}

  /// The failing result code.
  HRESULT Error() const { return m_code; }

private:
  HRESULT m_code;
};

} // namespace schema
