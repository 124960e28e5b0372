#pragma once
// Text-valued simple types of the content schema: the abstract base and the facet checks.

#include <cstddef>
#include <string>

namespace schema {

/// Abstract base of every text-valued simple type: holds the value's text exactly as stored in
/// the document. Facets are checked by the constructors of the derived types, which throw
/// CNodeException(0, "Validation error") so that a value that breaks them is never created.
class CSchemaString {
public:
  virtual ~CSchemaString() = default;
  /// The text to store in the document.
  virtual std::string ToString() const = 0;

protected:
  explicit CSchemaString(std::string value) : m_value(std::move(value)) {}
  /// Throws "Validation error" unless the text has at least `minimum` characters.
  void CheckMinLength(std::size_t minimum) const;
  /// Throws "Validation error" unless the text has exactly `length` characters.
  void CheckLength(std::size_t length) const;
  /// Number of characters (UTF-8 code points) of the text.
  std::size_t CharacterCount() const;

  std::string m_value;
};

} // namespace schema
