/*
 * Runs a private jackd as a child process under a name of its own and points JACK_DEFAULT_SERVER
 * at it. The constructor forks the child and then probes it until it answers; the destructor
 * terminates and reaps it. The variable belongs to the whole process, so objects whose lives
 * overlap must end in reverse order.
 */
#include "core/audio/tests/DummyJackServer.h"

#include <jack/jack.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace core::audio::testing {

namespace {

constexpr const char* kJackd = "/usr/bin/jackd";

bool Answers(const std::string& name) {
  jack_status_t status{};
  // JackNoStartServer keeps the probe from launching a server itself, so success means that the
  // named one is up.
  jack_client_t* client = jack_client_open("zolmprobe", static_cast<jack_options_t>(JackNoStartServer | JackServerName),
                                           &status, name.c_str());
  if (!client) return false;
  jack_client_close(client);
  return true;
}

} // namespace

bool DummyJackServer::Installed() { return std::filesystem::exists(kJackd); }

DummyJackServer::DummyJackServer(int rate, int frames) {
  if (!Installed()) return;
  m_name = "zolmtest-" + std::to_string(::getpid()) + "-" +
           std::to_string(std::chrono::steady_clock::now().time_since_epoch().count() % 100000);
  if (const char* previous = std::getenv("JACK_DEFAULT_SERVER")) m_previousServer = previous;
  ::setenv("JACK_DEFAULT_SERVER", m_name.c_str(), 1);
  ::setenv("JACK_NO_AUDIO_RESERVATION", "1", 1);
  // Named strings, because args keeps only their pointers and these must stay valid until execv.
  const std::string rateText = std::to_string(rate);
  const std::string framesText = std::to_string(frames);
  std::vector<const char*> args = {kJackd, "--no-realtime", "-n", m_name.c_str(), "-d", "dummy",
                                   "-r", rateText.c_str(), "-p", framesText.c_str(), nullptr};
  // The server goes with this process even when a test crashes.
  const pid_t parent = ::getpid();
  m_pid = ::fork();
  if (m_pid == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // If the parent died before prctl took effect, no death signal would come; the changed parent
    // id reveals that.
    if (::getppid() != parent) ::_exit(1);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execv(kJackd, const_cast<char* const*>(args.data()));
    ::_exit(127);
  }
  if (m_pid < 0) return;
  for (int i = 0; i < 200 && !m_running; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    m_running = Answers(m_name);
  }
}

DummyJackServer::~DummyJackServer() {
  if (m_pid > 0) {
    ::kill(m_pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 100 && ::waitpid(m_pid, &status, WNOHANG) == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Once the loop has reaped the child, this returns -1 instead of 0, so SIGKILL goes only to a
    // child that outlasted the 2 seconds.
    if (::waitpid(m_pid, &status, WNOHANG) == 0) {
      ::kill(m_pid, SIGKILL);
      ::waitpid(m_pid, &status, 0);
    }
  }
  if (m_previousServer) ::setenv("JACK_DEFAULT_SERVER", m_previousServer->c_str(), 1);
  else ::unsetenv("JACK_DEFAULT_SERVER");
}

} // namespace core::audio::testing
