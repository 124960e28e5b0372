#include "content/library/SectionFile.h"

#include "platform/archive/ArchiveGuard.h"
#include "platform/archive/MemoryBytes.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace library {

void WriteString(CArchive& ar, std::u16string_view text) { ar.WriteWideString(text); }

std::u16string ReadString(CArchive& ar) {
  std::u16string text;
  ar.ReadString(text);
  return text;
}

void WriteU32(CArchive& ar, std::uint32_t value) { ar << static_cast<DWORD>(value); }

std::uint32_t ReadU32(CArchive& ar) {
  DWORD value = 0;
  ar >> value;
  return value;
}

std::uint32_t ReadU32Count(CArchive& ar, std::uint32_t minBytes) {
  const std::uint32_t count = ReadU32(ar);
  ar.EnsureAvailable(static_cast<std::uint64_t>(count) * minBytes, "the items of a count");
  return count;
}

std::uint32_t ReadCount(CArchive& ar, std::uint32_t minBytes) {
  const std::uint32_t count = ar.ReadCount();
  ar.EnsureAvailable(static_cast<std::uint64_t>(count) * minBytes, "the items of a count");
  return count;
}

SectionRead ReadSectionFile(const std::string& path, const std::function<void(CArchive&)>& read) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return SectionRead::Missing;
  }
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  if (in.bad()) {
    return SectionRead::Failed;
  }
  archive::MemorySource source(bytes);
  CArchive ar(source);
  return archive::Guard([&] { read(ar); }) ? SectionRead::Done : SectionRead::Failed;
}

bool WriteFileDurably(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    return false;
  }
  bool ok = true;
  std::size_t done = 0;
  while (ok && done < bytes.size()) {
    const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0) {
      ok = errno == EINTR;
    } else {
      done += static_cast<std::size_t>(written);
    }
  }
  ok = ::fsync(fd) == 0 && ok;
  return ::close(fd) == 0 && ok;
}

bool WriteSectionFile(const std::string& path, const std::function<void(CArchive&)>& write) {
  archive::MemorySink sink;
  CArchive ar(sink);
  if (!archive::Guard([&] {
        write(ar);
        ar.Close();
      })) {
    return false;
  }
  const std::vector<std::uint8_t>& bytes = sink.Bytes();
  return WriteFileDurably(
      path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool SaveChangedSection(const std::string& path, bool& changed,
                        const std::function<void(CArchive&)>& write) {
  if (!changed) {
    return true;
  }
  if (!WriteSectionFile(path, write)) {
    return false;
  }
  changed = false;
  return true;
}

} // namespace library
