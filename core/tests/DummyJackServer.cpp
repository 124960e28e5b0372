#include "core/tests/DummyJackServer.h"

#include <jack/jack.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace core::testing {

namespace {

constexpr const char* kJackd = "/usr/bin/jackd";
// Fewer than the JACK library's table holds, so that a server of another program still fits.
constexpr int kNames = 4;
constexpr auto kWaitForAName = std::chrono::minutes(2);
constexpr int kPatienceMs = 10000;

std::string NameAt(int index) { return "zolmtest" + std::to_string(index); }

// The lock files sit beside the JACK library's table when they can: both are machine-wide.
std::string LockPath(const std::string& name) {
  const std::filesystem::path folder = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
  return (folder / ("zolm-jack-" + name + ".lock")).string();
}

// The name's lock file opened and locked, or -1 while another test holds it. The descriptor is
// inherited by the server, so that a server left behind by a test that crashed keeps its name.
int TryLock(const std::string& name) {
  const std::string path = LockPath(name);
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT, 0666);
  if (fd < 0) return -1;
  ::fchmod(fd, 0666);  // other users' tests take the names as well
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool Answers(const std::string& name) {
  jack_status_t status{};
  jack_client_t* client = jack_client_open("zolmprobe", static_cast<jack_options_t>(JackNoStartServer | JackServerName),
                                           &status, name.c_str());
  if (!client) return false;
  jack_client_close(client);
  return true;
}

} // namespace

bool DummyJackServer::Installed() { return std::filesystem::exists(kJackd); }

DummyJackServer::DummyJackServer(int rate, int frames) : DummyJackServer(Options{rate, frames, false, ""}) {}

DummyJackServer::DummyJackServer(const Options& options) {
  if (!Installed()) {
    m_why = "jackd is not installed (package jackd2)";
    return;
  }
  if (const char* previous = std::getenv("JACK_DEFAULT_SERVER")) m_previousServer = previous;
  ::setenv("JACK_NO_AUDIO_RESERVATION", "1", 1);
  // A name whose server does not start (a program outside the tests holds the name, or the
  // table is full) is not tried again; a name another test holds is waited for.
  std::vector<bool> tried(kNames, false);
  const auto giveUp = std::chrono::steady_clock::now() + kWaitForAName;
  for (;;) {
    bool waiting = false;
    for (int i = 0; i < kNames; ++i) {
      if (tried[i]) continue;
      const std::string name = NameAt(i);
      m_lock = TryLock(name);
      if (m_lock < 0) {
        waiting = true;
        continue;
      }
      tried[i] = true;
      if (StartAs(name, options)) return;
      m_jackd.reset();
      ::close(m_lock);
      m_lock = -1;
    }
    if (!waiting) return;
    if (std::chrono::steady_clock::now() > giveUp) {
      m_why = "every JACK test server name is held by another test";
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

bool DummyJackServer::StartAs(const std::string& name, const Options& options) {
  ::setenv("JACK_DEFAULT_SERVER", name.c_str(), 1);
  std::vector<std::string> argv = {kJackd};
  if (!options.realTime) argv.push_back("--no-realtime");
  argv.insert(argv.end(), {"-n", name, "-d", "dummy", "-r", std::to_string(options.rate), "-p",
                           std::to_string(options.frames)});
  m_jackd = std::make_unique<ChildProcess>(argv, options.logFile);
  const bool up = m_jackd->Running() && WaitFor([&] { return m_jackd->Ended() || Answers(name); }, kPatienceMs) &&
                  !m_jackd->Ended();
  if (up) {
    m_name = name;
    m_why.clear();
    return true;
  }
  m_why = "jackd -d dummy did not start as " + name;
  if (!options.logFile.empty()) m_why += ": " + ReadFile(options.logFile);
  return false;
}

DummyJackServer::~DummyJackServer() {
  m_jackd.reset();
  if (m_lock >= 0) ::close(m_lock);
  if (m_previousServer) ::setenv("JACK_DEFAULT_SERVER", m_previousServer->c_str(), 1);
  else ::unsetenv("JACK_DEFAULT_SERVER");
}

} // namespace core::testing
