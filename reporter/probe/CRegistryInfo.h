#pragma once
// The values of a registry key tree, one rendering per value: key path (K), value name (n),
// full name (N), type name (T), data as text (V) and the full name relative to the parent of
// the given key (R). [any thread]

#include "reporter/probe/CFormatter.h"

#include <string>

struct RegKey;

namespace probe {

class CRegistryInfo final : public CFormatter {
 public:
  /// `key`: a full key path such as "HKEY_LOCAL_MACHINE\SOFTWARE\Corvane\Zolm".
  CRegistryInfo(std::string key, bool recursive) : CFormatter("KnNTVR"), m_key(std::move(key)), m_recursive(recursive) {}

  /// Walks the key: its default value, its values, then (recursive) each sub-key. A key with
  /// an unknown root or that cannot be opened renders nothing.
  void Render();

  /// The data of a value as the reports show it: strings as they are, DWORDs in decimal,
  /// binary bytes as "01 AB", the names of expandable and multiple strings, else nothing.
  static std::string ValueText(unsigned long type, const unsigned char* data, unsigned long size);
  static std::string TypeName(unsigned long type);

 private:
  void Walk(RegKey* key, const std::string& path);
  void RenderValue(const std::string& path, const std::string& name, unsigned long type,
                   const unsigned char* data, unsigned long size);

  std::string m_key;
  bool m_recursive;
};

} // namespace probe
