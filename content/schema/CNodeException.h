#pragma once
// The binding's exception: every binding and validation error of the content schema classes.

#include <string>

namespace schema {

/// Error raised by the schema binding: a missing child, a bad index, a value that breaks its
/// facet, a document that does not parse or validate. Thrown by value, caught by reference.
/// Every exception that the binding raises carries the code 0.
class CNodeException {
public:
  /// Builds an exception with an error code and the text of the error.
  CNodeException(int code, std::string message);

  /// The error code (0 for every error of the binding).
  int GetCode() const { return m_code; }
  /// A copy of the error text ("Not found", "Validation error", a parser's reason, ...).
  std::string GetMessage() const { return m_message; }

private:
  int m_code;
  std::string m_message;
};

} // namespace schema
