#include "platform/sys/SingleInstance.h"

#include "platform/sys/TempPath.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <system_error>
#include <vector>
#include <unistd.h>

namespace sys {

namespace {

using SingleInstanceClock = std::chrono::steady_clock;

constexpr char kAnswer = 'A';
// How long the listener waits for a connected peer to finish sending.
constexpr auto kPeerTimeout = std::chrono::seconds(2);
// Peers read at once; a connection beyond them is closed at once.
constexpr std::size_t kMaxPeers = 64;

PathResult FolderFor(const std::string& folder) {
  return folder.empty() ? SingleInstance::DefaultFolder() : EnsurePrivateFolder(folder);
}

bool FillAddress(const std::string& path, sockaddr_un& address) {
  address = {};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) {
    return false;
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

bool PeerIsUs(int socket) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer &&
         peer.uid == geteuid();
}

int RemainingMs(SingleInstanceClock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SingleInstanceClock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Waits for `fd` to become readable before `deadline`; false on time-out or error.
bool WaitReadable(int fd, SingleInstanceClock::time_point deadline) {
  for (;;) {
    pollfd watched{fd, POLLIN, 0};
    const int ready = poll(&watched, 1, RemainingMs(deadline));
    if (ready < 0 && errno == EINTR) {
      continue;
    }
    return ready > 0 && watched.revents != 0;
  }
}

// Connects to the socket, retrying while a starting first instance has not opened it yet.
int Connect(const sockaddr_un& address, SingleInstanceClock::time_point deadline) {
  for (;;) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
      return -1;
    }
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
      return fd;
    }
    const int error = errno;
    close(fd);
    if ((error != ENOENT && error != ECONNREFUSED && error != EAGAIN) ||
        SingleInstanceClock::now() >= deadline) {
      return -1;
    }
    usleep(20000);
  }
}

bool SendAll(int fd, const std::string& text) {
  std::size_t sent = 0;
  while (sent < text.size()) {
    const ssize_t n = send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      return false;
    }
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

} // namespace

SingleInstance::SingleInstance(std::string folder, std::string name)
    : m_folder(std::move(folder)), m_name(std::move(name)) {}

SingleInstance::~SingleInstance() {
  if (m_listener.joinable()) {
    const std::uint64_t one = 1;
    (void)!write(m_stopFd, &one, sizeof one);
    m_listener.join();
  }
  if (m_stopFd >= 0) {
    close(m_stopFd);
  }
  if (m_listenFd >= 0) {
    // Remove the socket while the lock is still ours, so it never removes a successor's.
    unlink(m_socketPath.c_str());
    close(m_listenFd);
  }
  if (m_lockFd >= 0) {
    close(m_lockFd);
  }
}

PathResult SingleInstance::DefaultFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  struct stat info {};
  if (runtime && runtime[0] == '/' && lstat(runtime, &info) == 0 && S_ISDIR(info.st_mode) &&
      info.st_uid == geteuid()) {
    return EnsurePrivateFolder(std::string(runtime) + "/zolm");
  }
  return UserTempFolder();
}

std::string SingleInstance::CutCommandLine(std::string_view commandLine) {
  commandLine = commandLine.substr(0, commandLine.find('\0'));
  if (commandLine.size() <= kMaxCommandLine) {
    return std::string(commandLine);
  }
  std::size_t end = kMaxCommandLine;
  while (end > 0 && (static_cast<unsigned char>(commandLine[end]) & 0xC0) == 0x80) {
    --end; // commandLine[end] continues a sequence that started before the cut
  }
  return std::string(commandLine.substr(0, end));
}

InstanceRole SingleInstance::Acquire() {
  if (m_acquired) {
    return m_role;
  }
  m_acquired = true;
  const PathResult folder = FolderFor(m_folder);
  if (!folder) {
    m_error = folder.error;
    return m_role = InstanceRole::Failed;
  }
  const std::string lockPath = folder.path + "/" + m_name + ".lock";
  m_socketPath = folder.path + "/" + m_name + ".sock";
  sockaddr_un address{};
  if (!FillAddress(m_socketPath, address)) {
    m_error = m_socketPath + ": socket path too long";
    return m_role = InstanceRole::Failed;
  }
  const int lockFd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (lockFd < 0) {
    m_error = lockPath + ": " + std::strerror(errno);
    return m_role = InstanceRole::Failed;
  }
  if (flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    close(lockFd);
    if (error == EWOULDBLOCK) {
      return m_role = InstanceRole::Second;
    }
    m_error = lockPath + ": " + std::strerror(error);
    return m_role = InstanceRole::Failed;
  }
  // Holding the lock, any socket file left here is a crashed instance's.
  unlink(m_socketPath.c_str());
  const int listenFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listenFd < 0 ||
      bind(listenFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      chmod(m_socketPath.c_str(), 0600) != 0 || listen(listenFd, 16) != 0) {
    m_error = m_socketPath + ": " + std::strerror(errno);
    if (listenFd >= 0) {
      close(listenFd);
    }
    unlink(m_socketPath.c_str());
    close(lockFd);
    return m_role = InstanceRole::Failed;
  }
  m_lockFd = lockFd;
  m_listenFd = listenFd;
  return m_role = InstanceRole::First;
}

bool SingleInstance::StartListening(CommandLineHandler handler) {
  if (m_role != InstanceRole::First || m_listener.joinable() || !handler) {
    return false;
  }
  m_stopFd = eventfd(0, EFD_CLOEXEC);
  if (m_stopFd < 0) {
    return false;
  }
  m_handler = std::move(handler);
  try {
    m_listener = std::thread(&SingleInstance::Listen, this);
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

void SingleInstance::Listen() {
  // Every connected peer is read as its bytes come, each with a deadline of its own, so peers
  // that connect and send nothing hold up no other; handlers still run one at a time, here.
  std::vector<Peer> peers;
  std::vector<pollfd> fds;
  for (;;) {
    fds.assign({{m_listenFd, POLLIN, 0}, {m_stopFd, POLLIN, 0}});
    auto nearest = SingleInstanceClock::time_point::max();
    for (const Peer& peer : peers) {
      fds.push_back({peer.fd, POLLIN, 0});
      nearest = std::min(nearest, peer.deadline);
    }
    const int wait = peers.empty() ? -1 : RemainingMs(nearest);
    if (poll(fds.data(), fds.size(), wait) < 0) {
      if (errno == EINTR) {
        continue;
      }
      break;
    }
    if (fds[1].revents != 0) {
      break;
    }
    // The peers first: their entries in `fds` follow the two fixed ones in order.
    std::vector<Peer> open;
    for (std::size_t i = 0; i < peers.size(); ++i) {
      Peer& peer = peers[i];
      const bool done = fds[i + 2].revents != 0 && ReadPeer(peer);
      if (!done && SingleInstanceClock::now() < peer.deadline) {
        open.push_back(std::move(peer));
        continue;
      }
      close(peer.fd);
    }
    peers = std::move(open);
    if (fds[0].revents != 0) {
      const int client = accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
      if (client >= 0 && (peers.size() >= kMaxPeers || !PeerIsUs(client))) {
        close(client);
      } else if (client >= 0) {
        peers.push_back({client, SingleInstanceClock::now() + kPeerTimeout, {}});
      }
    }
  }
  for (const Peer& peer : peers) {
    close(peer.fd);
  }
}

bool SingleInstance::ReadPeer(Peer& peer) const {
  // Read to the end of the line, keeping at most one byte more than the limit.
  char buffer[kMaxCommandLine + 1];
  for (;;) {
    const ssize_t n = recv(peer.fd, buffer, sizeof buffer, 0);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      return false;  // more to come
    }
    if (n < 0) {
      return true;  // a broken connection is done with, unanswered
    }
    if (n == 0 || peer.received.size() > kMaxCommandLine) {
      break;
    }
    peer.received.append(buffer, static_cast<std::size_t>(n));
  }
  try {
    m_handler(CutCommandLine(peer.received));
  } catch (...) {
    // A failing handler must not end the listener; the peer still gets its answer.
  }
  send(peer.fd, &kAnswer, 1, MSG_NOSIGNAL);
  return true;
}

HandOverResult SingleInstance::HandOverCommandLine(std::string_view commandLine,
                                                   DWORD timeoutMs) const {
  const auto deadline = SingleInstanceClock::now() + std::chrono::milliseconds(timeoutMs);
  const PathResult folder = FolderFor(m_folder);
  sockaddr_un address{};
  if (!folder || !FillAddress(folder.path + "/" + m_name + ".sock", address)) {
    return HandOverResult::Failed;
  }
  const int fd = Connect(address, deadline);
  if (fd < 0) {
    return HandOverResult::NoListener;
  }
  HandOverResult result = HandOverResult::Failed;
  if (PeerIsUs(fd) && SendAll(fd, CutCommandLine(commandLine)) && shutdown(fd, SHUT_WR) == 0) {
    char answer = 0;
    result = WaitReadable(fd, deadline) && recv(fd, &answer, 1, 0) == 1 && answer == kAnswer
                 ? HandOverResult::Delivered
                 : HandOverResult::NoListener;
  }
  close(fd);
  return result;
}

} // namespace sys
