#include "platform/storage/core/PendingFileCore.h"

#include "platform/storage/core/DiskWrites.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace storage::core {

namespace {

constexpr std::size_t kUniqueChars = 6;  // what mkstemp puts in place of "XXXXXX"
constexpr char kProcessMark[] = ".tmp-";
constexpr std::size_t kMaxProcessIdDigits = 9;

/// What a temporary file's name starts with: "." + name + "." or name + ".tmp-".
std::string TemporaryPrefix(const std::filesystem::path& target, TemporaryNaming naming) {
  const std::string name = target.filename().string();
  return naming == TemporaryNaming::kLockedUnique ? "." + name + "." : name + kProcessMark;
}

std::filesystem::path FolderOf(const std::filesystem::path& target) {
  return target.has_parent_path() ? target.parent_path() : ".";
}

/// Whether nobody holds the lock of the unique temporary file `path` (its save was killed).
bool NoSaveHolds(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  struct stat status {};
  const bool stale = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);
  return stale;
}

/// Whether the process whose id ends the per-process temporary file `path` has ended.
bool WriterHasEnded(const std::filesystem::path& path, std::size_t prefixSize) {
  const pid_t writer = static_cast<pid_t>(std::stol(path.filename().string().substr(prefixSize)));
  return writer != ::getpid() && ::kill(writer, 0) != 0 && errno == ESRCH;
}

/// The families of targets whose folders a SweptFamily keeps swept: folder and name prefix, once
/// per living keeper.
struct SweptFamilies {
  std::mutex lock;
  std::vector<std::pair<std::filesystem::path, std::string>> kept;
};

/// Never destroyed: a keeper held by a static object may still leave it while the process exits.
SweptFamilies& Families() {
  static SweptFamilies* const families = new SweptFamilies;
  return *families;
}

/// The folder of `target` in the form the families are kept under.
std::filesystem::path KeyFolderOf(const std::filesystem::path& target) {
  return FolderOf(target).lexically_normal();
}

bool IsKeptSwept(const std::filesystem::path& target, TemporaryNaming naming) {
  if (naming != TemporaryNaming::kLockedUnique) return false;
  SweptFamilies& families = Families();
  const std::lock_guard<std::mutex> hold(families.lock);
  if (families.kept.empty()) return false;
  const std::filesystem::path folder = KeyFolderOf(target);
  const std::string name = target.filename().string();
  return std::any_of(families.kept.begin(), families.kept.end(), [&](const auto& family) {
    return name.starts_with(family.second) && family.first == folder;
  });
}

/// The target whose unique temporary file `name` would be ("." + target + "." + six characters),
/// or an empty text for a name of no temporary file.
std::string TargetOfUniqueTemporary(const std::string& name) {
  if (name.size() < kUniqueChars + 3 || name.front() != '.' || name[name.size() - kUniqueChars - 1] != '.') return {};
  return name.substr(1, name.size() - kUniqueChars - 2);
}

/// Removes the temporary files of `target` that a save killed half-way left behind.
void SweepStaleTemporaries(const std::filesystem::path& target, TemporaryNaming naming) {
  if (IsKeptSwept(target, naming)) return;
  const std::size_t prefixSize = TemporaryPrefix(target, naming).size();
  std::error_code error;
  for (std::filesystem::directory_iterator it(FolderOf(target), error), end; !error && it != end; it.increment(error)) {
    if (!PendingFileCore::IsTemporaryOf(target, it->path(), naming)) continue;
    const bool stale = naming == TemporaryNaming::kLockedUnique ? NoSaveHolds(it->path())
                                                                : WriterHasEnded(it->path(), prefixSize);
    if (stale) ::unlink(it->path().c_str());
  }
}

/// Opens the temporary file for `target`: a unique one, locked while it lives so that no other
/// save's sweep takes it for a stale one, or this process's own.
int OpenTemporary(const std::filesystem::path& target, TemporaryNaming naming, std::string& temp) {
  temp = (FolderOf(target) / TemporaryPrefix(target, naming)).string();
  if (naming == TemporaryNaming::kProcessId) {
    temp += std::to_string(::getpid());
    return ::open(temp.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  }
  temp += std::string(kUniqueChars, 'X');
  const int fd = ::mkstemp(temp.data());
  if (fd >= 0) ::flock(fd, LOCK_EX);
  return fd;
}

} // namespace

bool PendingFileCore::IsTemporaryOf(const std::filesystem::path& target, const std::filesystem::path& candidate,
                                    TemporaryNaming naming) {
  const std::string prefix = TemporaryPrefix(target, naming);
  const std::string name = candidate.filename().string();
  if (!name.starts_with(prefix)) return false;
  if (naming == TemporaryNaming::kLockedUnique) return name.size() == prefix.size() + kUniqueChars;
  const std::string digits = name.substr(prefix.size());
  return !digits.empty() && digits.size() <= kMaxProcessIdDigits &&
         digits.find_first_not_of("0123456789") == std::string::npos;
}

PendingFileCore::PendingFileCore(PendingFileCore&& other) noexcept
    : m_target(std::move(other.m_target)), m_temp(std::move(other.m_temp)),
      m_fd(std::exchange(other.m_fd, -1)), m_published(other.m_published), m_flushed(other.m_flushed) {}

PendingFileCore& PendingFileCore::operator=(PendingFileCore&& other) noexcept {
  if (this != &other) {
    Drop();
    m_target = std::move(other.m_target);
    m_temp = std::move(other.m_temp);
    m_fd = std::exchange(other.m_fd, -1);
    m_published = other.m_published;
    m_flushed = other.m_flushed;
  }
  return *this;
}

PendingFileCore::~PendingFileCore() { Drop(); }

void PendingFileCore::Drop() {
  if (m_fd >= 0) ::close(std::exchange(m_fd, -1));
  if (!m_published && !m_temp.empty()) ::unlink(m_temp.c_str());
  m_temp.clear();
}

int PendingFileCore::Create(const std::filesystem::path& target, mode_t newFileMode, TemporaryNaming naming) {
  Drop();
  m_published = false;
  m_flushed = false;
  m_target = target;
  SweepStaleTemporaries(target, naming);
  std::string temp;
  const int fd = OpenTemporary(target, naming, temp);
  if (fd < 0) return errno;
  // Keep the permissions of the file being replaced (or the given ones for a new file).
  struct stat old {};
  ::fchmod(fd, ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : newFileMode);
  m_fd = fd;
  m_temp = temp;
  return 0;
}

void PendingFileCore::StartWriteBack() const {
  if (m_fd >= 0) core::StartWriteBack(m_fd);
}

int PendingFileCore::Flush() {
  if (m_fd < 0 || m_published) return EINVAL;
  const int error = SyncFile(m_fd);
  m_flushed = error == 0;
  return error;
}

int PendingFileCore::Publish(FolderSync folderSync) { return PutInPlace(Placement::kReplace, folderSync); }

int PendingFileCore::PublishNew() { return PutInPlace(Placement::kOnlyNew, FolderSync::kNow); }

int PendingFileCore::PutInPlace(Placement placement, FolderSync folderSync) {
  if (m_fd < 0 || m_published) return EINVAL;
  if (!m_flushed) {
    if (const int error = SyncFile(m_fd)) return error;
  }
  // A hard link fails where the target exists; a rename replaces it in one step.
  const bool onlyNew = placement == Placement::kOnlyNew;
  if ((onlyNew ? ::link(m_temp.c_str(), m_target.c_str()) : ::rename(m_temp.c_str(), m_target.c_str())) != 0) {
    return errno;
  }
  m_published = true;
  if (onlyNew) ::unlink(m_temp.c_str());
  if (folderSync == FolderSync::kNow) SyncFolderOf(m_target);
  return 0;
}

int PendingFileCore::Release(std::filesystem::path& temporary) {
  if (m_fd < 0 || m_published) return EINVAL;
  if (const int error = SyncFile(m_fd)) return error;
  ::close(std::exchange(m_fd, -1));
  temporary = std::exchange(m_temp, {});
  return 0;
}

SweptFamily::SweptFamily(const std::filesystem::path& folder, std::string namePrefix)
    : m_folder(KeyFolderOf(folder / "target")), m_prefix(std::move(namePrefix)) {
  std::error_code error;
  for (std::filesystem::directory_iterator it(m_folder, error), end; !error && it != end; it.increment(error)) {
    const std::string target = TargetOfUniqueTemporary(it->path().filename().string());
    if (!target.empty() && target.starts_with(m_prefix) && NoSaveHolds(it->path())) {
      ::unlink(it->path().c_str());
    }
  }
  SweptFamilies& families = Families();
  const std::lock_guard<std::mutex> hold(families.lock);
  families.kept.emplace_back(m_folder, m_prefix);
}

SweptFamily::~SweptFamily() {
  SweptFamilies& families = Families();
  const std::lock_guard<std::mutex> hold(families.lock);
  const auto mine = std::find(families.kept.begin(), families.kept.end(), std::make_pair(m_folder, m_prefix));
  if (mine != families.kept.end()) families.kept.erase(mine);
}

int PublishTemporary(const std::filesystem::path& temporary, const std::filesystem::path& target) {
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    return error;
  }
  SyncFolderOf(target);
  return 0;
}

} // namespace storage::core
