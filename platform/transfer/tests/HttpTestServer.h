#pragma once
// The test's HTTP server: http_test_server.py under /usr/bin/python3 on 127.0.0.1, started
// and killed by the test, with the log of the requests it received.

#include <string>
#include <sys/types.h>
#include <vector>

namespace transfer::testing {

/// One logged request.
struct LoggedRequest {
  std::string path;
  std::string range;    ///< the Range header, "" when none
  std::string ifRange;  ///< the If-Range header, "" when none
  std::string method;   ///< "GET" or "HEAD"
  std::string version;  ///< the request's HTTP version, "HTTP/1.0"
  std::string userAgent;
  std::string acceptLanguage;
  std::string pragma;
};

class HttpTestServer {
 public:
  /// A server of the files in `root`; `delaySeconds` between 4096-byte pieces; https with
  /// `certFile`/`keyFile` when given. Nothing runs before Start.
  HttpTestServer(std::string root, std::string workFolder, double delaySeconds = 0,
                 std::string certFile = {}, std::string keyFile = {});
  ~HttpTestServer();
  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  /// Starts the server (on its earlier port after a Kill) and waits until it listens.
  /// False when it did not start within a few seconds.
  bool Start();
  /// Kills the server at once (SIGKILL) and waits for it.
  void Kill();

  /// "http://127.0.0.1:<port>/<path>" (https with a certificate).
  std::string Url(const std::string& path) const;
  /// The requests logged so far, in order.
  std::vector<LoggedRequest> Requests() const;

 private:
  std::string m_root;
  std::string m_work;
  double m_delay;
  std::string m_cert;
  std::string m_key;
  int m_port = 0;
  pid_t m_pid = -1;
};

/// True when /usr/bin/python3 exists (the tests skip without it).
bool HavePython();

/// Writes `bytes` to `path`.
void WriteFile(const std::string& path, const std::string& bytes);
/// The bytes of `path`, "" when missing.
std::string ReadFile(const std::string& path);
/// The md5 of the file at `path` by the md5sum command, "" when it fails.
std::string Md5Sum(const std::string& path);
/// `count` bytes of a pattern that differs with `seed`.
std::string PatternBytes(std::size_t count, unsigned seed);

} // namespace transfer::testing
