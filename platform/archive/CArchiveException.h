#pragma once
// CArchiveException: what an archive throws when it cannot read or write a value. Readers
// catch it at their public border (archive::Guard) and turn it into a failure result.

#include <cstdint>
#include <exception>
#include <string>

class CArchiveException : public std::exception {
 public:
  /// Why the archive failed, in the framework's numbering.
  enum Cause {
    none = 0,
    genericException = 1, ///< the byte sink or source failed, or the archive was misused
    readOnly = 2,         ///< a store operation on a loading archive
    endOfFile = 3,        ///< a value, count or length runs past the bytes available
    writeOnly = 4,        ///< a load operation on a storing archive
    badIndex = 5,         ///< an object or class reference to an index not read (yet)
    badClass = 6,         ///< an unknown class, or an object of another class than expected
    badSchema = 7,        ///< a stored schema that the class does not accept
  };

  /// `offset` is the archive position (bytes from its start) where the fault was found;
  /// `message` says what was expected there.
  CArchiveException(Cause cause, std::string message, std::uint64_t offset);

  /// The cause code.
  Cause GetCause() const noexcept { return m_cause; }
  /// Bytes from the archive's start where the fault was found.
  std::uint64_t Offset() const noexcept { return m_offset; }
  /// "offset N: <message>".
  const char* what() const noexcept override { return m_text.c_str(); }

 private:
  Cause m_cause;
  std::uint64_t m_offset;
  std::string m_text;
};
