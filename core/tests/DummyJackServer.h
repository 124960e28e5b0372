#pragma once
// A JACK server of a test's or benchmark's own: `jackd -d dummy`, started and stopped by this
// object, which every test that needs a JACK server uses. Clients reach it through
// JACK_DEFAULT_SERVER, which the object sets while it lives.
//
// The JACK library keeps a machine-wide table of a few servers and frees the entry of a server
// that ended without unregistering only when a server of the same name starts. The servers are
// therefore named from a small set that tests use again and again; a lock file per name, held
// for as long as the server runs, keeps two tests running at once from sharing a name.

#include "core/tests/ChildProcess.h"

#include <memory>
#include <optional>
#include <string>

namespace core::testing {

class DummyJackServer {
 public:
  struct Options {
    int rate = 48000;          ///< sample rate, Hz
    int frames = 256;          ///< frames per period
    bool realTime = true;      ///< false: jackd --no-realtime
    std::string logFile;       ///< where the server's output goes ("": nowhere)
  };

  /// Takes a free name of the set (waiting up to two minutes while other tests hold them all),
  /// starts the server under it and waits until it answers a client (at most 10 s). Running()
  /// tells whether it did, Why() why not. [test thread]
  explicit DummyJackServer(const Options& options);
  DummyJackServer(int rate, int frames);
  ~DummyJackServer();
  DummyJackServer(const DummyJackServer&) = delete;
  DummyJackServer& operator=(const DummyJackServer&) = delete;

  /// True when jackd is installed. [any thread]
  static bool Installed();
  bool Running() const { return m_jackd != nullptr; }
  /// The server's name while it runs.
  const std::string& Name() const { return m_name; }
  /// Why the server is not running ("" while it runs).
  const std::string& Why() const { return m_why; }

 private:
  /// Starts jackd under `name`; true when it answers.
  bool StartAs(const std::string& name, const Options& options);

  std::string m_name;
  std::string m_why;
  int m_lock = -1;  // the name's lock file, held while the server lives
  std::unique_ptr<ChildProcess> m_jackd;
  std::optional<std::string> m_previousServer;
};

} // namespace core::testing
