/*
 * Puts an HRESULT face on core::PendingFileCore, whose calls answer with an errno value and 0 for
 * success. Create opens the temporary file and restarts the byte count, Write and WriteAt fill the
 * file and share that count, and Publish or PublishNew puts it in place. Writing, flushing or
 * publishing without an open descriptor answers E_UNEXPECTED.
 */
#include "platform/storage/PendingFile.h"

#include "platform/storage/internal/ErrnoResult.h"
#include "platform/storage/internal/FileWrites.h"

namespace storage {

namespace {
constexpr mode_t kNewFileMode = 0644;
} // namespace

bool PendingFile::IsTemporaryOf(const std::filesystem::path& target, const std::filesystem::path& candidate) {
  return core::PendingFileCore::IsTemporaryOf(target, candidate, core::TemporaryNaming::kLockedUnique);
}

HRESULT PendingFile::Create(const std::filesystem::path& target) {
  m_written = 0;
  const int error = m_core.Create(target, kNewFileMode, core::TemporaryNaming::kLockedUnique);
  return error == 0 ? S_OK : internal::FromErrno(error, STG_E_WRITEFAULT);
}

HRESULT PendingFile::Write(std::span<const std::uint8_t> bytes) {
  if (Descriptor() < 0) return E_UNEXPECTED;
  return internal::WriteFully(Descriptor(), bytes, m_written);
}

// `done` is needed only by the helper; a caller learns success or failure, not how far a failed
// write got.
HRESULT PendingFile::WriteAt(std::span<const std::uint8_t> bytes, std::uint64_t offset) {
  if (Descriptor() < 0) return E_UNEXPECTED;
  std::size_t done = 0;
  return internal::WriteFullyAt(Descriptor(), bytes, offset, m_written, done);
}

HRESULT PendingFile::Flush() {
  // The descriptor stays open after publication, so it alone cannot show that the file is already
  // in place; Published() must be asked as well.
  if (Descriptor() < 0 || Published()) return E_UNEXPECTED;
  const int error = m_core.Flush();
  return error == 0 ? S_OK : internal::FromErrno(error, STG_E_WRITEFAULT);
}

HRESULT PendingFile::Publish(core::FolderSync folderSync) {
  if (Descriptor() < 0 || Published()) return E_UNEXPECTED;
  const int error = m_core.Publish(folderSync);
  return error == 0 ? S_OK : internal::FromErrno(error, STG_E_WRITEFAULT);
}

HRESULT PendingFile::PublishNew() {
  if (Descriptor() < 0 || Published()) return E_UNEXPECTED;
  const int error = m_core.PublishNew();
  // Picked out before the general mapping, so that a caller can tell a taken name from a failed
  // write.
  if (error == EEXIST) return STG_E_FILEALREADYEXISTS;
  return error == 0 ? S_OK : internal::FromErrno(error, STG_E_WRITEFAULT);
}

} // namespace storage
