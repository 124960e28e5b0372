// Every index file section reader over arbitrary bytes: the input is written to a scratch
// file, loaded by each section, and each section that loaded is written out again.
#include "content/library/CIndexSections.h"
#include "content/library/CListreaderProxy.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The process id keeps fuzzers running in parallel off each other's files, and the name keeps a
// process's input and output apart.
std::string ScratchPath(const char* name) {
  return (std::filesystem::temp_directory_path() /
          ("zolm_library_section_fuzzer." + std::to_string(::getpid()) + "." + name))
      .string();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string input = ScratchPath("in");
  static const std::string output = ScratchPath("out");
  std::ofstream(input, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  // The catalogue proxy wraps a null reader, so what the sections hold comes from the input file
  // and the one entry added below.
  library::CListreaderProxy catalogue{com::ComPtr<IListreader>()};
  library::CIndexSections sections(catalogue);
  // The shared pointer refers to a member of the local sections object, so it is cleared again
  // before that object is destroyed.
  library::SetSharedUrlTitleTable(&sections.urlTitles);
  // No load result is checked: a section that refused the input still goes through the lookups and
  // saves below, in whatever state the failed load left it.
  sections.urlTitles.Load(input);
  sections.packageList.Load(input);
  sections.groupIndex.Load(input);
  sections.keywordIndex.Load(input);
  sections.bookList.Load(input);
  sections.publicDomainList.Load(input);
  sections.artistIndex.Load(input);
  // Adding after the load runs the lookup and the later save on an index changed since it was
  // read.
  sections.artistIndex.Add(u"{A}", u"artist");
  sections.artistIndex.ArtistsOfPackage(u"{A}");
  sections.packageList.Save(output);
  sections.groupIndex.Lookup(u"Artist", [](library::CClassification&) {});
  sections.groupIndex.Save(output);
  sections.keywordIndex.Save(output);
  sections.bookList.Save(output);
  sections.publicDomainList.Save(output);
  sections.artistIndex.Save(output);
  sections.urlTitles.Save(output);
  library::SetSharedUrlTitleTable(nullptr);
  std::remove(output.c_str());
  std::remove(input.c_str());
  return 0;
}
