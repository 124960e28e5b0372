// The download job list loaded from arbitrary bytes and read through every find and get
// operation; failures must be DownloadErrors, never crashes.

#include "content/download/CAsyncJobList.h"
#include "content/download/DownloadError.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// The static initialiser runs once per process, so all inputs share one folder and its files carry
// over from one input to the next unless they are replaced or removed.
const std::string& Folder() {
  static const std::string folder = [] {
    // mkdtemp writes the final name over the X's, so the pattern must be a writable array, not a
    // pointer to a literal.
    char pattern[] = "/tmp/zolm-joblist-fuzz-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (made == nullptr) std::abort();
    return std::string(made);
  }();
  return folder;
}

void ReadEverything(download::CAsyncJobList& list, const GUID& id) {
  BSTR a = nullptr;
  BSTR b = nullptr;
  BSTR c = nullptr;
  int number = 0;
  GUID found;
  // Each call gets its own try block, so a DownloadError from one lookup does not keep the later
  // ones from running. Another exception type passes through and ends the process as a finding.
  auto attempt = [&](auto&& call) {
    try {
      call();
    } catch (const download::DownloadError&) {
    }
  };
  attempt([&] { list.GetJobType(id, &number); });
  attempt([&] { list.GetServerConfigJob(id, &a); });
  attempt([&] { list.GetPurchasedPkgListJob(id, &a); });
  attempt([&] { list.GetPkgJob(id, &a, &b, &c); });
  attempt([&] { list.GetPkgConfigJob(id, &a, &number, &b); });
  attempt([&] { list.GetPkgCatUpdateListJob(id, &a); });
  attempt([&] { list.GetPkgCatUpdateJob(id, &a, &b); });
  attempt([&] { list.GetStyleSheetsJob(id, &a, &b); });
  attempt([&] { list.FindServerConfigJob(&found, &a); });
  attempt([&] { list.FindPurchasedPkgListJob(&found, &a); });
  attempt([&] { list.FindPkgJob(&found, L"P1", &a, &b); });
  attempt([&] { list.FindPkgConfigJob(&found, L"P1", 1, &a); });
  attempt([&] { list.FindPkgCatUpdateListJob(&found, &a); });
  attempt([&] { list.FindPkgCatUpdateJob(&found, L"u.xml", &a); });
  attempt([&] { list.FindStyleSheetsJob(&found, &a, &b); });
  SysFreeString(a);
  SysFreeString(b);
  SysFreeString(c);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string main = Folder() + "/Downloads.xml";
  // A backup left by an earlier input would make this result depend on that input, so it goes
  // before the new list is written.
  std::remove((Folder() + "/Downloads.bak").c_str());
  FILE* file = std::fopen(main.c_str(), "wb");
  if (file == nullptr) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  download::CAsyncJobList list;
  list.SetFolder(Folder().c_str());
  try {
    list.LoadList();
    download::CGuidArray ids;
    // With this inner try, a failure to list the ids still leaves the GUID_NULL pass and the
    // removal to run.
    try {
      list.GetJobIds(ids);
      list.GetJobCount();
    } catch (const download::DownloadError&) {
    }
    // Eight ids at most bound the time spent on an input that holds very many jobs.
    for (int i = 0; i < ids.count && i < 8; ++i) ReadEverything(list, ids.data[i]);
    ReadEverything(list, GUID_NULL);
    download::CGuidArray keep;
    list.RemoveJobsNotIn(keep);
  } catch (const download::DownloadError&) {
  }
  return 0;
}
