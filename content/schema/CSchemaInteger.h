#pragma once
// Integer simple types of the content schema.

#include <cstdint>
#include <string>

namespace schema {

/// A signed 64-bit integer stored as decimal text. Text is read leniently: leading white space,
/// an optional sign and the digits that follow; text without digits reads as 0. No check.
class CSchemaInteger {
public:
  CSchemaInteger(std::int64_t value) : m_value(value) {}
  CSchemaInteger(int value) : m_value(value) {}
  /// Parses `text` as described above; never fails.
  CSchemaInteger(const char* text);
  CSchemaInteger(const std::string& text);
  virtual ~CSchemaInteger() = default;

  /// The value in decimal (the smallest value gives 20 characters).
  virtual std::string ToString() const;
  /// The value.
  virtual std::int64_t GetValue() const { return m_value; }

  /// The lenient decimal reading used by the integer types (a number beyond 64 bits reads as the nearest bound).
  static std::int64_t ParseDecimal(const std::string& text);

protected:
  std::int64_t m_value;
};

/// A priority: at most 100, no lower bound.
class CPriorityValue final : public CSchemaInteger {
public:
  /// Stores the value, then throws CNodeException "Validation error" when it is above 100.
  CPriorityValue(std::int64_t value);
  CPriorityValue(int value) : CPriorityValue(std::int64_t{value}) {}
  CPriorityValue(const char* text);
  CPriorityValue(const std::string& text);
  /// The maximum facet, 100.
  virtual CSchemaInteger GetMaxInclusive() const { return CSchemaInteger(std::int64_t{100}); }

private:
  void Check() const;
};

/// A heading level from 1 to 5, both included.
class CHeadingLevelValue final : public CSchemaInteger {
public:
  /// Stores the value, then throws CNodeException "Validation error" outside 1..5.
  CHeadingLevelValue(std::int64_t value);
  CHeadingLevelValue(int value) : CHeadingLevelValue(std::int64_t{value}) {}
  CHeadingLevelValue(const char* text);
  CHeadingLevelValue(const std::string& text);
  /// The minimum facet, 1.
  virtual CSchemaInteger GetMinInclusive() const { return CSchemaInteger(std::int64_t{1}); }
  /// The maximum facet, 5.
  virtual CSchemaInteger GetMaxInclusive() const { return CSchemaInteger(std::int64_t{5}); }

private:
  void Check() const;
};

/// A signed 32-bit integer stored as decimal text; read as CSchemaInteger reads, wrapped to
/// 32 bits. No check.
class CSchemaLong {
public:
  CSchemaLong(std::int32_t value) : m_value(value) {}
  /// Parses `text` leniently; never fails.
  CSchemaLong(const char* text);
  CSchemaLong(const std::string& text);
  virtual ~CSchemaLong() = default;

  /// The value in decimal.
  virtual std::string ToString() const;
  /// The value.
  virtual std::int32_t GetValue() const { return m_value; }

private:
  std::int32_t m_value;
};

} // namespace schema
