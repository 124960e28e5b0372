#pragma once
// The byte-string simple type and its base64 codec.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace schema {

/// Bytes stored as base64 text (standard alphabet). Copies own their bytes.
class CSchemaBase64 {
public:
  /// Decodes `text` (never fails; characters outside the alphabet are skipped).
  CSchemaBase64(const char* text);
  CSchemaBase64(const std::string& text);
  virtual ~CSchemaBase64() = default;

  /// The bytes as base64 in lines of 76 characters separated by CR LF.
  virtual std::string ToString() const;

  /// Number of bytes.
  int GetSize() const { return static_cast<int>(m_data.size()); }
  /// The bytes (null when there are none).
  const std::uint8_t* GetData() const { return m_data.empty() ? nullptr : m_data.data(); }
  /// Replaces the bytes by a copy of `size` bytes at `bytes`. (The buffer is always copied:
  /// the object owns its storage, so the ownership-taking form is not offered.)
  void SetData(const std::uint8_t* bytes, int size);

  /// Encodes `size` bytes. With `lineLength` above zero, CR LF follows each `lineLength`
  /// characters of full groups; the final partial group never breaks a line.
  static std::string Encode(const std::uint8_t* bytes, std::size_t size, int lineLength);
  /// Decodes `text`, skipping every character outside the alphabet ("=", CR, LF, blanks, bytes
  /// above 127); a final group of two or three characters gives one or two bytes.
  static std::vector<std::uint8_t> Decode(const std::string& text);

private:
  std::vector<std::uint8_t> m_data;
};

} // namespace schema
