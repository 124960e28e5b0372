#include "content/download/CBitsFilePair.h"

namespace download {

void CBitsFilePair::SetRemoteUrl(const char* url) {
  m_remoteUrl = url != nullptr ? std::optional<std::string>(url) : std::nullopt;
}

void CBitsFilePair::SetLocalName(const char* path) {
  m_localName = path != nullptr ? std::optional<std::string>(path) : std::nullopt;
}

} // namespace download
