#pragma once
// A JACK server of its own for a test or benchmark: `jackd -d dummy` under a unique server
// name, started and stopped by this object. Clients reach it through JACK_DEFAULT_SERVER,
// which the object sets while it lives.

#include <optional>
#include <string>
#include <sys/types.h>

namespace core::audio::testing {

class DummyJackServer {
 public:
  /// Starts the server at `rate` Hz with `frames` per period and waits until it answers
  /// (at most 10 s). Running() tells whether it did. [test thread]
  DummyJackServer(int rate, int frames);
  ~DummyJackServer();
  DummyJackServer(const DummyJackServer&) = delete;
  DummyJackServer& operator=(const DummyJackServer&) = delete;

  /// True when jackd is installed. [any thread]
  static bool Installed();
  bool Running() const { return m_running; }
  const std::string& Name() const { return m_name; }

 private:
  std::string m_name;
  pid_t m_pid = -1;
  bool m_running = false;
  std::optional<std::string> m_previousServer;
};

} // namespace core::audio::testing
