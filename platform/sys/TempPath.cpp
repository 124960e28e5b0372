/*
 * Turns the environment's temporary base into a private folder per user and makes file names that
 * no other file holds. TempBase feeds UserTempFolder, whose result GetTempPath copies to a
 * caller's buffer. GetTempFileName works in whatever folder it is handed and never asks
 * UserTempFolder for one. The only state kept between calls is an atomic counter that varies the
 * first number tried.
 */
#include "platform/sys/TempPath.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace sys {

namespace {

// A base of "/" becomes empty because the caller appends "/zolm-<uid>", which would otherwise
// start with two slashes. "/var/tmp//" becomes "/var/tmp".
std::string TempBase() {
  const char* tmpdir = std::getenv("TMPDIR");
  std::string base = tmpdir && tmpdir[0] == '/' ? tmpdir : "/tmp";
  while (base.size() > 1 && base.back() == '/') {
    base.pop_back();
  }
  return base == "/" ? std::string() : base;
}

std::string TempName(std::string_view folder, std::string_view prefix, UINT number) {
  std::string name(folder);
  if (name.empty() || name.back() != '/') {
    name += '/';
  }
  name += prefix.substr(0, 3);
  char digits[8];
  std::snprintf(digits, sizeof digits, "%04X", number & 0xFFFFu);
  name += digits;
  name += ".tmp";
  return name;
}

// A starting number that differs between processes and calls, so that they rarely collide.
UINT FirstCandidate() {
  static std::atomic<UINT> calls{0};
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  return static_cast<UINT>(now) ^ (static_cast<UINT>(getpid()) << 4) ^ calls.fetch_add(7919);
}

} // namespace

PathResult UserTempFolder() {
  return EnsurePrivateFolder(TempBase() + "/zolm-" + std::to_string(geteuid()));
}

DWORD GetTempPath(DWORD bufferLength, char* buffer) {
  const PathResult folder = UserTempFolder();
  if (!folder) {
    return 0;
  }
  const std::string text = folder.path + "/";
  // For "/tmp/zolm-1000/" (15 characters) a 15-byte buffer gets 16 back and no copy; a 16-byte one
  // is filled and 15 returned.
  if (buffer == nullptr || bufferLength < text.size() + 1) {
    return static_cast<DWORD>(text.size() + 1);
  }
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<DWORD>(text.size());
}

UINT GetTempFileName(std::string_view folder, std::string_view prefix, UINT unique,
                     std::string& tempFileName) {
  if (prefix.substr(0, 3).find('/') != std::string_view::npos) {
    return 0;
  }
  if (unique != 0) {
    tempFileName = TempName(folder, prefix, unique);
    return unique;
  }
  UINT number = FirstCandidate() & 0xFFFFu;
  // Zero is skipped because it is the failure result. After 0xFFFF comes 1, so the 65535 tries
  // cover each number once.
  for (UINT tries = 0; tries < 0xFFFFu; ++tries, number = (number + 1) & 0xFFFFu) {
    if (number == 0) {
      number = 1;
    }
    const std::string name = TempName(folder, prefix, number);
    // O_EXCL tests and creates in one step, so two processes cannot both obtain a name; the loser
    // sees EEXIST and moves on.
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) {
      close(fd);
      tempFileName = name;
      return number;
    }
    // Other errors, such as a missing folder, would recur for every number.
    if (errno != EEXIST) {
      return 0;
    }
  }
  return 0;
}

} // namespace sys
