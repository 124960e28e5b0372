// The merge of a package search member (SearchIndex.edx) over arbitrary bytes.
#include "content/library/CKeywordIndex.h"
#include "content/library/CUrlTitleIndex.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

// Saves the input as a scratch file and merges it, as one package's search member, into a fresh
// keyword index, which is then matched. The title table is made the shared one before the merge
// and unregistered before this local table goes away.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string input =
      (std::filesystem::temp_directory_path() /
       ("zolm_library_edx_fuzzer." + std::to_string(::getpid()) + ".edx"))
          .string();
  // The temporary stream closes at the end of this statement, so the bytes are on disk before the
  // merge opens the path.
  std::ofstream(input, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  library::CUrlTitleIndex table;
  library::SetSharedUrlTitleTable(&table);
  library::CKeywordIndex index;
  index.MergePackageMember(input, nullptr, u"Package");
  std::map<std::u16string, std::u16string> places;
  index.MatchAll(places);
  library::SetSharedUrlTitleTable(nullptr);
  std::remove(input.c_str());
  return 0;
}
