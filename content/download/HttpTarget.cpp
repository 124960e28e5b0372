#include "content/download/HttpTarget.h"

#include "content/download/DownloadError.h"
#include "platform/sys/TempPath.h"

#include <curl/curl.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace download {
namespace {

struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct TextDeleter {
  void operator()(char* text) const { curl_free(text); }
};

std::string UrlPart(CURLU* url, CURLUPart part) {
  char* text = nullptr;
  if (curl_url_get(url, part, &text, 0) != CURLUE_OK || text == nullptr) return {};
  const std::unique_ptr<char, TextDeleter> held(text);
  return text;
}

} // namespace

void CHttpTarget::SetUrl(std::string_view url) {
  m_url.clear();
  const std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
  if (!parsed) RaiseError(E_OUTOFMEMORY);
  const std::string text(url);
  if (curl_url_set(parsed.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) {
    RaiseError(E_UNEXPECTED);
  }
  const std::string scheme = UrlPart(parsed.get(), CURLUPART_SCHEME);
  if ((scheme != "http" && scheme != "https") || UrlPart(parsed.get(), CURLUPART_HOST).empty()) {
    RaiseError(E_UNEXPECTED);
  }
  m_url = text;
}

CFileTarget::~CFileTarget() {
  try {
    Reset();
  } catch (const DownloadError&) {
    // The file is gone or closed as far as it can be.
  }
}

void CFileTarget::Reset() {
  End();
  m_lastModified.reset();
  if (!m_path.empty()) {
    unlink(m_path.c_str());
    m_path.clear();
  }
  m_received = 0;
}

void CFileTarget::Begin(std::uint64_t) {
  Reset();
  const sys::PathResult folder = sys::UserTempFolder();
  std::string path;
  if (!folder || sys::GetTempFileName(folder.path, "Czolm", 0, path) == 0) {
    RaiseError(E_UNEXPECTED);
  }
  m_path = path;
  m_fd = open(m_path.c_str(), O_RDWR | O_TRUNC | O_CLOEXEC, 0600);
  if (m_fd < 0) RaiseError(E_UNEXPECTED);
  m_received = 0;
}

void CFileTarget::SetLastModified(std::time_t time) {
  if (m_fd < 0) RaiseError(E_FAIL);
  m_lastModified = time;
}

void CFileTarget::Write(const char* bytes, std::size_t count) {
  while (count > 0) {
    const ssize_t written = write(m_fd, bytes, count);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) RaiseError(E_UNEXPECTED);
    bytes += written;
    count -= static_cast<std::size_t>(written);
    m_received += static_cast<std::uint64_t>(written);
  }
}

void CFileTarget::End() {
  if (m_fd < 0) return;
  const int fd = m_fd;
  m_fd = -1;
  // Every write moves the modification time, so the server's time is set once the body is in.
  bool timeSet = true;
  if (m_lastModified) {
    const struct timespec times[2] = {{0, UTIME_OMIT}, {*m_lastModified, 0}};
    timeSet = futimens(fd, times) == 0;
    m_lastModified.reset();
  }
  if (close(fd) != 0) RaiseError(E_UNEXPECTED);
  if (!timeSet) RaiseError(E_FAIL);
}

void CMemoryTarget::Reset() {
  std::vector<char>().swap(m_buffer);
  m_received = 0;
}

void CMemoryTarget::Begin(std::uint64_t contentLength) {
  Reset();
  m_buffer.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(contentLength, kMaxReserve)));
}

void CMemoryTarget::Write(const char* bytes, std::size_t count) {
  m_buffer.insert(m_buffer.end(), bytes, bytes + count);
  m_received += count;
}

} // namespace download
