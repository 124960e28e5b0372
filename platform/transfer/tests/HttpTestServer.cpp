/*
 * Runs a Python HTTP server as a child process and learns about it through files in the work
 * folder: its port and a log of one JSON line per request. Start spawns the child and polls for
 * the port file. Kill ends the child but keeps m_port, so a second Start asks for the same port
 * and URLs already stored in jobs still work. Url is of use only after a successful Start, as the
 * port is 0 before.
 */
#include "platform/transfer/tests/HttpTestServer.h"

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace transfer::testing {
namespace {

/// The value of "key": "..." in one JSON line of the log (the server escapes nothing we use).
std::string JsonValue(const std::string& line, const std::string& key) {
  // The marker includes the opening quote, so a key whose value is null gives an empty string,
  // just like a missing key.
  const std::string marker = "\"" + key + "\": \"";
  const auto start = line.find(marker);
  if (start == std::string::npos) return {};
  std::string value;
  for (std::size_t i = start + marker.size(); i < line.size() && line[i] != '"'; ++i) {
    // Takes the character after a backslash as it is, so an escaped quote does not end the value.
    if (line[i] == '\\' && i + 1 < line.size()) ++i;
    value += line[i];
  }
  return value;
}

} // namespace

HttpTestServer::HttpTestServer(std::string root, std::string workFolder, double delaySeconds,
                               std::string certFile, std::string keyFile)
    : m_root(std::move(root)), m_work(std::move(workFolder)), m_delay(delaySeconds),
      m_cert(std::move(certFile)), m_key(std::move(keyFile)) {}

HttpTestServer::~HttpTestServer() { Kill(); }

bool HttpTestServer::Start() {
  const std::string portFile = m_work + "/server.port";
  // A port file left by an earlier run would end the wait below before the new server is up.
  std::remove(portFile.c_str());
  std::vector<std::string> args = {"/usr/bin/python3", TRANSFER_TEST_SERVER,
                                   "--root", m_root,
                                   "--port", std::to_string(m_port),
                                   "--port-file", portFile,
                                   "--log", m_work + "/server.log",
                                   "--delay", std::to_string(m_delay)};
  if (!m_cert.empty()) {
    args.insert(args.end(), {"--cert", m_cert, "--key", m_key});
  }
  std::vector<char*> argv;
  // The pointers lead into the strings of args, which must stay unchanged until the spawn.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  // The server's own output goes to a file: a server holding the test's output pipe would
  // keep the test runner waiting after the test ended.
  const std::string outputFile = m_work + "/server.out";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Must follow the open of descriptor 1, so that errors go to the same file.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  const bool spawned = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  if (!spawned) {
    m_pid = -1;
    return false;
  }
  // Waits up to 500 times 10 ms, about 5 s. After a timeout m_pid stays set, so the destructor
  // still kills the child.
  for (int i = 0; i < 500; ++i) {
    const std::string port = ReadFile(portFile);
    if (!port.empty()) {
      m_port = std::stoi(port);
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

void HttpTestServer::Kill() {
  // Also guards against passing -1 to kill, which would signal every process the user may signal.
  if (m_pid <= 0) return;
  kill(m_pid, SIGKILL);
  int status = 0;
  // Waits until the child is really gone and reaps it, so that it no longer holds the port when
  // Start runs again.
  waitpid(m_pid, &status, 0);
  m_pid = -1;
}

std::string HttpTestServer::Url(const std::string& path) const {
  return std::string(m_cert.empty() ? "http" : "https") + "://127.0.0.1:" +
         std::to_string(m_port) + "/" + path;
}

std::vector<LoggedRequest> HttpTestServer::Requests() const {
  std::vector<LoggedRequest> requests;
  std::istringstream lines(ReadFile(m_work + "/server.log"));
  std::string line;
  while (std::getline(lines, line)) {
    requests.push_back({JsonValue(line, "path"), JsonValue(line, "range"), JsonValue(line, "if_range"),
                        JsonValue(line, "method"), JsonValue(line, "version"),
                        JsonValue(line, "user_agent"), JsonValue(line, "accept_language"),
                        JsonValue(line, "pragma")});
  }
  return requests;
}

bool HavePython() { return access("/usr/bin/python3", X_OK) == 0; }

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string Md5Sum(const std::string& path) {
  FILE* pipe = popen(("md5sum '" + path + "'").c_str(), "r");
  if (pipe == nullptr) return {};
  char digest[33] = {};
  // The command prints the 32 hex digits first; for a missing file it prints none to the pipe,
  // which gives "".
  const std::size_t got = fread(digest, 1, 32, pipe);
  pclose(pipe);
  return got == 32 ? std::string(digest, 32) : std::string();
}

std::string PatternBytes(std::size_t count, unsigned seed) {
  std::string bytes(count, '\0');
  // The same seed always gives the same bytes, and a longer count only extends them. The top byte
  // of the state is used because the low bits of such a generator repeat quickly. Seed 0 starts at
  // state 1, whose next value 1103527590 gives 65 as the first byte.
  std::uint32_t state = seed * 2654435761u + 1;
  for (char& byte : bytes) {
    state = state * 1103515245u + 12345u;
    byte = static_cast<char>(state >> 24);
  }
  return bytes;
}

} // namespace transfer::testing
