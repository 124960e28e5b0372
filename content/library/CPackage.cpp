#include "content/library/CPackage.h"

#include "content/library/LibraryText.h"
#include "content/library/SectionFile.h"

#include <sys/stat.h>

namespace library {

namespace {
constexpr std::u16string_view kRecordMarker = u"Package 2.0";
}

std::uint32_t ReportedInstalledSize(const std::u16string& installedPath, bool& reached) {
  reached = false;
  if (installedPath.empty() || installedPath.front() != u'/') {
    return 0;
  }
  struct stat status {};
  if (::stat(Utf8(installedPath).c_str(), &status) != 0) {
    return 0;
  }
  reached = true;
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(status.st_size) & 0xFFFFFFFFu);
}

CPackage& CPackage::operator=(const CPackage& other) {
  if (this != &other) {
    installedPath = other.installedPath;
    guid = other.guid;
    configurationFile = other.configurationFile;
    summary = other.summary;
    installedSize = other.installedSize;
    seen = other.seen;
  }
  return *this;
}

void CPackage::Write(CArchive& ar) const {
  WriteString(ar, kRecordMarker);
  WriteString(ar, installedPath);
  WriteString(ar, guid);
  WriteString(ar, configurationFile);
  WriteString(ar, summary);
  WriteU32(ar, installedSize);
}

void CPackage::Read(CArchive& ar) {
  std::u16string first = ReadString(ar);
  const bool secondForm = first == kRecordMarker;
  installedPath = secondForm ? ReadString(ar) : std::move(first);
  guid = ReadString(ar);
  configurationFile = ReadString(ar);
  summary = ReadString(ar);
  installedSize = secondForm ? ReadU32(ar) : 0;
  if (installedSize == 0) {
    bool reached = false;
    installedSize = ReportedInstalledSize(installedPath, reached);
  }
}

} // namespace library
