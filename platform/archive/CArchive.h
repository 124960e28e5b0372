#pragma once
// CArchive: the framework's binary archive over a byte sink (storing) or source (loading).
//
// Stored form, little-endian throughout:
// - integers in their own width; bool as one byte;
// - counts: a WORD below 0xFFFF, else the WORD 0xFFFF and a DWORD;
// - strings: the length as a BYTE below 255, else 0xFF and a WORD below 0xFFFE, else 0xFF,
//   the WORD 0xFFFF and a DWORD; then the bytes unchanged. A wide string is the marker 0xFF
//   and WORD 0xFFFE, then the same length form counting UTF-16 units, then the units;
// - objects: the class tag, then the object's own fields (its Serialize). A class written for
//   the first time is the tag 0xFFFF, its stored schema (WORD), its name length (WORD) and the
//   name; later it is 0x8000|n, n being the number it received. Classes and objects are
//   numbered together in writing order from 1; an object written before is written as its
//   number n alone, a null object as 0. From n = 0x7FFF on, a reference is the WORD 0x7FFF
//   followed by the DWORD n (objects) or 0x80000000|n (classes).
//
// Every failure throws CArchiveException (endOfFile when a value, count or length runs past
// the bytes available: a count or length is checked against CArchive::BytesLeft before anything
// is allocated for it). Catch it at the public border with archive::Guard.
// [one thread at a time]

#include "platform/archive/ByteSink.h"
#include "platform/archive/CArchiveException.h"
#include "platform/archive/CObject.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

class CArchive {
 public:
  enum Mode { store = 0, load = 1 };

  /// A storing archive writing into `sink` (kept alive by the caller).
  explicit CArchive(archive::ByteSink& sink);
  /// A loading archive reading from `source` (kept alive by the caller).
  explicit CArchive(archive::ByteSource& source);
  /// Abandons the archive: bytes a stream sink still buffers are not written (call Close).
  ~CArchive() = default;
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;

  bool IsStoring() const { return m_mode == store; }
  bool IsLoading() const { return m_mode == load; }

  /// Completes the archive: flushes the sink (throws on failure) or gives the source back the
  /// bytes it read ahead. Further use throws.
  void Close();
  /// Bytes written or read so far.
  std::uint64_t Position() const { return m_position; }
  /// Bytes a loading archive can still read.
  std::uint64_t BytesLeft() const;
  /// Throws endOfFile unless `bytes` more can be read; `what` names the value in the message.
  void EnsureAvailable(std::uint64_t bytes, std::string_view what) const;

  /// Raw bytes. Read throws endOfFile unless all `size` bytes are there.
  void Write(const void* data, std::size_t size);
  void Read(void* data, std::size_t size);

  /// Integers and floating-point values, little-endian in their own width.
  template <class T>
    requires(std::is_arithmetic_v<T> && !std::is_same_v<T, char>)
  CArchive& operator<<(T value) {
    if constexpr (std::is_same_v<T, bool>) {
      return *this << static_cast<std::uint8_t>(value ? 1 : 0);
    } else {
      std::uint8_t bytes[sizeof(T)];
      ToLittleEndian(&value, bytes, sizeof(T));
      Write(bytes, sizeof(T));
      return *this;
    }
  }
  template <class T>
    requires(std::is_arithmetic_v<T> && !std::is_same_v<T, char>)
  CArchive& operator>>(T& value) {
    if constexpr (std::is_same_v<T, bool>) {
      std::uint8_t b = 0;
      *this >> b;
      value = b != 0;
    } else {
      std::uint8_t bytes[sizeof(T)];
      Read(bytes, sizeof(T));
      ToLittleEndian(bytes, &value, sizeof(T));
    }
    return *this;
  }

  /// Counted byte strings (the text bytes are copied unchanged).
  CArchive& operator<<(std::string_view text);
  CArchive& operator<<(const char* text) { return *this << std::string_view(text); }
  CArchive& operator<<(const std::string& text) { return *this << std::string_view(text); }
  /// Reads a byte string; a wide string here is badClass (it needs a code-page conversion).
  CArchive& operator>>(std::string& text);
  /// Counted wide strings (the 0xFF 0xFFFE marker, then UTF-16 units).
  void WriteWideString(std::u16string_view text);
  /// Reads a wide string; a byte string here is badClass.
  void ReadWideString(std::u16string& text);
  /// Reads a string of either form: a wide string as its UTF-16 units, a byte string as text
  /// of the legacy code page (sys::LegacyCodePage) converted to UTF-16.
  void ReadString(std::u16string& text);

  /// The framework collections' element count.
  void WriteCount(std::uint64_t count);
  DWORD ReadCount();

  /// Writes an object: its class tag and fields the first time, its number afterwards;
  /// 0 for nullptr. Throws genericException for a class that cannot be stored.
  void WriteObject(const CObject* object);
  CArchive& operator<<(const CObject* object) {
    WriteObject(object);
    return *this;
  }
  /// Reads an object written by WriteObject. A new object is created from its registered class
  /// and read with Serialize; when that throws, the object is deleted and nothing is handed
  /// out. A reference gives the object read before (the caller does not own it twice).
  /// `requested` (may be null) is the class the object must be or derive from (badClass).
  /// `created` (may be null) is set true for a new object, false for a reference or null.
  CObject* ReadObject(const CRuntimeClass* requested, bool* created = nullptr);
  /// Reads an object that must be a T (or derive from it); nullptr for a stored null.
  template <class T>
  CArchive& operator>>(T*& object)
    requires std::is_base_of_v<CObject, T>
  {
    object = static_cast<T*>(ReadObject(T::GetThisClass()));
    return *this;
  }

  /// Writes just a class tag (a class record of its own, without an object).
  void WriteClass(const CRuntimeClass* cls);
  /// Reads a class tag written by WriteClass; `schema` (may be null) gets the stored schema.
  /// Unknown class: badClass; stored schema the class does not accept: badSchema.
  const CRuntimeClass* ReadClass(const CRuntimeClass* requested, UINT* schema = nullptr);
  /// The stored schema of the object being read (its Serialize asks, for versionable classes).
  UINT GetObjectSchema() const { return m_objectSchema; }

  /// With false, every object read is owned where it is read: a second reference to an object
  /// already read is badIndex. Readers whose classes delete what they read use this, so that a
  /// hostile archive cannot make two owners of one object. Default: references allowed.
  void AllowObjectReferences(bool allowed) { m_allowReferences = allowed; }

 private:
  struct LoadEntry {
    const CRuntimeClass* cls = nullptr; ///< a class entry, or the class of an object entry
    CObject* object = nullptr;          ///< an object entry (null: its read failed)
    bool isClass = false;
    UINT schema = 0;
  };
  static void ToLittleEndian(const void* from, void* to, std::size_t size);
  [[noreturn]] void Fail(CArchiveException::Cause cause, std::string message) const;
  void NeedStoring() const;
  void NeedLoading() const;
  void WriteLength(std::uint64_t length, bool wide);
  std::uint64_t ReadLength(bool& wide);
  void ReadUnits(std::uint64_t length, std::u16string& text);
  void WriteReference(DWORD index, bool isClass);
  void WriteNewOrKnownClass(const CRuntimeClass* cls);
  /// Reads a tag: a class (returns it, *schema set), or an object reference / null (returns
  /// nullptr, *objectIndex set).
  const CRuntimeClass* ReadTag(const CRuntimeClass* requested, UINT* schema, DWORD* objectIndex);
  DWORD NextIndex();

  Mode m_mode;
  archive::ByteSink* m_sink = nullptr;
  archive::ByteSource* m_source = nullptr;
  bool m_closed = false;
  bool m_allowReferences = true;
  std::uint64_t m_position = 0;
  UINT m_objectSchema = static_cast<UINT>(-1);
  DWORD m_mapCount = 1; ///< the next class or object number (0 is the null object)
  std::unordered_map<const void*, DWORD> m_storeMap;
  std::vector<LoadEntry> m_loadArray{LoadEntry{}}; ///< index 0: the null object
};
