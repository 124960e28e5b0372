#pragma once
// The concrete text types of the content schema, one per simple type.

#include "content/schema/CSchemaString.h"

#include <cstddef>
#include <ctime>
#include <string>

namespace schema {

/// A text type without a facet the binding enforces. The tag only gives each simple type of
/// the schema a type of its own, so an accessor's signature says which one it carries.
template <class Tag>
class PlainTextValue final : public CSchemaString {
public:
  /// Stores the text; never fails.
  PlainTextValue(const char* text) : CSchemaString(text != nullptr ? text : "") {}
  PlainTextValue(const std::string& text) : CSchemaString(text) {}
  std::string ToString() const override { return m_value; }
};

using CStringValue = PlainTextValue<struct StringTag>;
using CCodeValue = PlainTextValue<struct CodeTag>;
using CBooleanValue = PlainTextValue<struct BooleanTag>;
using CHorizontalAlignmentValue = PlainTextValue<struct HorizontalAlignmentTag>;
using CVerticalAlignmentValue = PlainTextValue<struct VerticalAlignmentTag>;
using CSymbolFontValue = PlainTextValue<struct SymbolFontTag>;
using CFontSizeValue = PlainTextValue<struct FontSizeTag>;
using CFormatValue = PlainTextValue<struct FormatTag>;
using CSideValue = PlainTextValue<struct SideTag>;
using CPaddingModeValue = PlainTextValue<struct PaddingModeTag>;
using CQualityValue = PlainTextValue<struct QualityTag>;
using CComponentVersionValue = PlainTextValue<struct ComponentVersionTag>;
/// The same type under the name that the package description types use.
using CVersionNumberValue = CComponentVersionValue;
using CContextValue = PlainTextValue<struct ContextTag>;
using CModeValue = PlainTextValue<struct ModeTag>;

/// Text of at least one character (titles, file names, URLs, ...).
class CNonEmptyStringValue : public CSchemaString {
public:
  /// Stores the text, then throws CNodeException "Validation error" when it is empty.
  CNonEmptyStringValue(const char* text);
  CNonEmptyStringValue(const std::string& text);
  std::string ToString() const override { return m_value; }
  /// The minimum length facet: 1.
  virtual std::size_t GetMinLength() const { return 1; }
};

/// A size as text (a cell's width or height): non-empty, checked once more by its own facet.
class CSizeTextValue final : public CNonEmptyStringValue {
public:
  /// Stores the text, runs the base's check and its own; throws "Validation error" when empty.
  CSizeTextValue(const char* text);
  CSizeTextValue(const std::string& text);
};

/// A GUID in the 8-4-4-4-12 form without braces: exactly 36 characters (only the length is
/// checked).
class CGuidValue final : public CSchemaString {
public:
  /// Stores the text, then throws "Validation error" unless it has 36 characters.
  CGuidValue(const char* text);
  CGuidValue(const std::string& text);
  std::string ToString() const override { return m_value; }
  /// The length facet: 36.
  virtual std::size_t GetLength() const { return 36; }
};

/// A date and time "YYYY-MM-DDThh:mm:ss.mmm": exactly 23 characters (only the length is
/// checked).
class CTimestampValue final : public CSchemaString {
public:
  /// Stores the text, then throws "Validation error" unless it has 23 characters.
  CTimestampValue(const char* text);
  CTimestampValue(const std::string& text);
  std::string ToString() const override { return m_value; }
  /// The length facet: 23.
  virtual std::size_t GetLength() const { return 23; }
  /// The timestamp of `time` in UTC, with the milliseconds written as ".000".
  static CTimestampValue FromTime(std::time_t time);
};

} // namespace schema
