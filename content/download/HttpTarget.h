#pragma once
// The receivers of one HTTP body each: CFileTarget into a private temporary file, CMemoryTarget
// into memory. A target keeps its URL (checked: http or https with a host), the progress
// description, the status of the last answer and the number of body bytes taken. Failures are
// raised as DownloadError.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace download {

class CHttpTarget {
 public:
  virtual ~CHttpTarget() = default;
  CHttpTarget(const CHttpTarget&) = delete;
  CHttpTarget& operator=(const CHttpTarget&) = delete;

  /// Keeps `url`: E_UNEXPECTED unless it is an http or https URL with a host.
  void SetUrl(std::string_view url);
  /// Keeps the progress description ("" for none).
  void SetDescription(std::string_view text) { m_description = text; }

  const std::string& Url() const { return m_url; }
  const std::string& Description() const { return m_description; }
  long Status() const { return m_status; }
  void SetStatus(long status) { m_status = status; }
  std::uint64_t Received() const { return m_received; }

  /// Drops what was received.
  virtual void Reset() = 0;
  /// Prepares for a body of `contentLength` bytes.
  virtual void Begin(std::uint64_t contentLength) = 0;
  /// The body's modification time (seconds since the epoch); a file target's file gets it at End.
  virtual void SetLastModified(std::time_t) {}
  /// Takes the next piece of the body.
  virtual void Write(const char* bytes, std::size_t count) = 0;
  /// The body is complete.
  virtual void End() {}

 protected:
  CHttpTarget() = default;
  std::uint64_t m_received = 0;

 private:
  std::string m_url;
  std::string m_description;
  long m_status = 200;
};

/// A body in a temporary file "Czo<XXXX>.tmp" of the user's private temporary folder (0600),
/// deleted when the target is reset or destroyed.
class CFileTarget final : public CHttpTarget {
 public:
  CFileTarget() = default;
  ~CFileTarget() override;

  /// The file that holds the body, "" when there is none.
  const std::string& TempFilePath() const { return m_path; }

  void Reset() override;
  void Begin(std::uint64_t contentLength) override;
  void SetLastModified(std::time_t time) override;
  void Write(const char* bytes, std::size_t count) override;
  void End() override;

 private:
  std::string m_path;
  int m_fd = -1;
  std::optional<std::time_t> m_lastModified;
};

/// A body in memory. Begin reserves the announced length up to a bound; the buffer grows
/// with what arrives.
class CMemoryTarget final : public CHttpTarget {
 public:
  /// The most that Begin reserves from an announced length.
  static constexpr std::size_t kMaxReserve = 16u << 20;

  const std::vector<char>& Buffer() const { return m_buffer; }

  void Reset() override;
  void Begin(std::uint64_t contentLength) override;
  void Write(const char* bytes, std::size_t count) override;

 private:
  std::vector<char> m_buffer;
};

} // namespace download
