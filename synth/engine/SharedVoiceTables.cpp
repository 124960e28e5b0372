/*
 * Keeps one process-wide set of voice tables behind a mutex and a use count. LoadVoiceTables reads
 * and checks the files only when the count is zero, and ReleaseVoiceTables frees them when it
 * returns to zero. The lock is held while loading, so a second caller waits and then shares the
 * result.
 */
#include "synth/engine/SharedVoiceTables.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <mutex>

namespace synth {

namespace {

std::mutex g_lock;
int g_uses = 0;
std::unique_ptr<LoadedVoiceTables> g_tables;

// The longest path the loader accepts, with its terminator (as the original file API).
constexpr size_t kMaxPath = 260;

bool JoinPath(const std::string& folder, const std::string& name, std::string& out) {
  out = folder.empty() ? name : folder + "/" + name;
  return !name.empty() && out.size() < kMaxPath;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
  if (ok) {
    out.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < out.size()) {
      // read may return fewer bytes than asked, so the loop runs until the buffer is full; a file
      // that ended early fails the size test below.
      const ssize_t n = read(fd, out.data() + done, out.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    ok = done == out.size();
  }
  close(fd);
  if (!ok) out.clear();
  return ok;
}

int LoadVoiceTables(const std::string& folder, const std::string& voiceName,
                    const LoadedVoiceTables*& out, std::string* error) {
  std::lock_guard<std::mutex> guard(g_lock);
  auto fail = [error](const std::string& why) {
    if (error != nullptr) *error = why;
    return 0;
  };
  // While uses are outstanding, folder and voiceName are not looked at.
  if (g_uses == 0) {
    // Built in a local object, so a failed step frees it and leaves g_tables and g_uses as they
    // were.
    auto loaded = std::make_unique<LoadedVoiceTables>();
    std::string path;
    if (!JoinPath(folder, voiceName, path)) return fail("voice table path empty or too long");
    if (!ReadWholeFile(path, loaded->table)) return fail("cannot read " + path);
    const auto waveName = voicedata::VoiceTable::WaveFileName(loaded->table);
    if (!waveName) return fail("the table's wave file name is not a plain name");
    if (!JoinPath(folder, *waveName, path)) return fail("wave data path too long");
    if (!loaded->waves.Open(path)) return fail("cannot read " + path);
    const std::string problem = voicedata::VoiceTable::Check(loaded->table, loaded->waves.size());
    if (!problem.empty()) return fail("voice table refused: " + problem);
    loaded->view.Install(loaded->table);
    // Only the pointer moves; the object that view belongs to keeps its address.
    g_tables = std::move(loaded);
  }
  out = g_tables.get();
  return ++g_uses;
}

void ReleaseVoiceTables() {
  std::lock_guard<std::mutex> guard(g_lock);
  if (g_uses == 0) return;
  if (--g_uses == 0) g_tables.reset();
}

}  // namespace synth
