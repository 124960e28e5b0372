#pragma once
// One running instance per user, and the hand-over of a later instance's command line.
//
// The first instance holds an exclusive flock on "<name>.lock" in a private folder (mode 0700,
// $XDG_RUNTIME_DIR/zolm, or the user's temporary folder when that is unset or unsafe) and
// listens on the Unix socket "<name>.sock" beside it (mode 0600). A later instance finds the
// lock taken, connects, and sends its command line; the first checks that the peer runs as
// the same user (SO_PEERCRED), hands the line to its handler on the listener thread and
// answers with one byte. Peers are read side by side, each for at most two seconds, so idle
// connections never keep a later instance waiting. The lock goes with the process, so after a crash the next instance
// takes it, removes the stale socket and listens afresh.

#include "platform/sys/PrivateFolder.h"
#include "platform/sys/SysTypes.h"

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

namespace sys {

/// What Acquire found.
enum class InstanceRole {
  First,  ///< this process holds the lock and listens for hand-overs
  Second, ///< another process of this user holds the lock
  Failed, ///< no lock could be taken (see Error()); the caller may run on its own
};

/// Outcome of a hand-over.
enum class HandOverResult {
  Delivered,  ///< the first instance received the line and called its handler
  NoListener, ///< nobody accepted it in time (a first instance that hangs or is starting)
  Failed,     ///< the socket is unusable or belongs to another user
};

/// The per-user instance lock and the command-line channel.
class SingleInstance {
public:
  /// Called with each handed-over command line (at most kMaxCommandLine bytes; empty when the
  /// later instance had no arguments and only asks to be brought to the front).
  /// [listener thread]
  using CommandLineHandler = std::function<void(const std::string& commandLine)>;

  /// Longest command line carried, in bytes; longer ones are cut (CutCommandLine).
  static constexpr std::size_t kMaxCommandLine = 1023;

  /// An instance channel named `name` in `folder` (empty: DefaultFolder()). Takes nothing
  /// yet. [any thread]
  explicit SingleInstance(std::string folder = {}, std::string name = "zolm");

  /// Stops the listener, removes the socket and releases the lock. [the owning thread]
  ~SingleInstance();

  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  /// Tries to take the lock without waiting. First: the socket exists at once, so hand-overs
  /// queue until StartListening. Calling it again returns the same role. [the owning thread]
  InstanceRole Acquire();

  /// Why Acquire failed; empty otherwise. [the owning thread]
  const std::string& Error() const { return m_error; }

  /// First instance only: starts the listener thread that calls `handler` for every
  /// hand-over, one at a time. False when not first or already listening. [the owning thread]
  bool StartListening(CommandLineHandler handler);

  /// Sends `commandLine` (cut by CutCommandLine) to the first instance, waiting up to
  /// `timeoutMs` for it to connect and answer (a first instance that is still starting gets
  /// that long to open its socket). [any thread]
  HandOverResult HandOverCommandLine(std::string_view commandLine, DWORD timeoutMs = 5000) const;

  /// The default folder: $XDG_RUNTIME_DIR/zolm when $XDG_RUNTIME_DIR is an absolute folder of
  /// this user, else the user's temporary folder (UserTempFolder). [any thread]
  static PathResult DefaultFolder();

  /// The text up to its first NUL, cut to kMaxCommandLine bytes without splitting a UTF-8
  /// sequence. [any thread]
  static std::string CutCommandLine(std::string_view commandLine);

private:
  /// A connected later instance whose line is being read.
  struct Peer {
    int fd;
    std::chrono::steady_clock::time_point deadline;  ///< when it is dropped unanswered
    std::string received;
  };

  void Listen();
  /// Reads what `peer` sent so far; at the end of its line calls the handler and answers.
  /// True when the peer is done with (answered, or its connection broke).
  bool ReadPeer(Peer& peer) const;

  std::string m_folder;
  std::string m_name;
  std::string m_socketPath;
  std::string m_error;
  InstanceRole m_role = InstanceRole::Failed;
  bool m_acquired = false;
  int m_lockFd = -1;
  int m_listenFd = -1;
  int m_stopFd = -1;
  CommandLineHandler m_handler;
  std::thread m_listener;
};

} // namespace sys
