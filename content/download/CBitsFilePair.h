#pragma once
// One file of a background job to create: the remote URL and the local file name.

#include <optional>
#include <string>

namespace download {

class CBitsFilePair {
 public:
  CBitsFilePair() = default;
  virtual ~CBitsFilePair() = default;

  /// Stores a copy of `url` (null clears it).
  void SetRemoteUrl(const char* url);
  /// Stores a copy of `path` (null clears it).
  void SetLocalName(const char* path);

  /// The URL, null when not set.
  const char* RemoteUrl() const { return m_remoteUrl ? m_remoteUrl->c_str() : nullptr; }
  /// The local name, null when not set.
  const char* LocalName() const { return m_localName ? m_localName->c_str() : nullptr; }

 private:
  std::optional<std::string> m_remoteUrl;
  std::optional<std::string> m_localName;
};

} // namespace download
