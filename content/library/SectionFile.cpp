/*
 * Encodes strings and counts for the index files and moves whole sections between disk and
 * archive. Readers and writers are callbacks run under archive::Guard, which turns a failure
 * inside them into a plain result. Writing goes through a DurableFileSink and counts as done once
 * its Finish succeeds.
 */
#include "content/library/SectionFile.h"

#include "content/library/internal/DurableFileSink.h"
#include "platform/archive/ArchiveGuard.h"
#include "platform/archive/MemoryBytes.h"

#include <cstdio>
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

void U32Writer::Flush() {
  const std::size_t used = m_used;
  // Cleared before the write, so a write that throws does not leave bytes behind to be sent twice.
  m_used = 0;
  m_ar.Write(m_bytes, used);
}

std::uint32_t ReadU32(CArchive& ar) {
  DWORD value = 0;
  ar >> value;
  return value;
}

std::uint32_t ReadU32Count(CArchive& ar, std::uint32_t minBytes) {
  const std::uint32_t count = ReadU32(ar);
  // The product is taken in 64 bits: 0x80000000 items of 2 bytes would wrap to 0 in 32 bits and
  // pass the check.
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
  // The source reads from the vector, which therefore has to outlive the archive.
  archive::MemorySource source(bytes);
  CArchive ar(source);
  return archive::Guard([&] { read(ar); }) ? SectionRead::Done : SectionRead::Failed;
}

bool WriteFileDurably(const std::string& path, std::string_view bytes) {
  internal::DurableFileSink sink(path);
  return sink.Write(bytes.data(), bytes.size()) && sink.Finish();
}

bool WriteSectionFile(const std::string& path, const std::function<void(CArchive&)>& write) {
  internal::DurableFileSink sink(path);
  if (!sink.IsOpen()) {
    return false;
  }
  CArchive ar(sink);
  const bool written = static_cast<bool>(archive::Guard([&] {
    write(ar);
    // Closing hands over what the archive still buffers, so it must come before Finish, and inside
    // the guard because that write can fail too.
    ar.Close();
  }));
  if (written && sink.Finish()) {
    return true;
  }
  // A section that broke off is not left behind half written.
  std::remove(path.c_str());
  return false;
}

bool SaveChangedSection(const std::string& path, bool& changed,
                        const std::function<void(CArchive&)>& write) {
  if (!changed) {
    return true;
  }
  if (!WriteSectionFile(path, write)) {
    return false;
  }
  // The flag stays set after a failed write, so the next save tries again.
  changed = false;
  return true;
}

} // namespace library
