// A second process that starts one background package download and waits to be killed:
//   download_job_helper <store folder> <package URL template>
// prints the job's GUID once the job is recorded. It dies with the process that started it.

#include "content/download/CDownloadMgr.h"
#include "content/download/tests/RecordingSink.h"
#include "platform/com/ComRuntime.h"
#include "platform/transfer/CopyJob.h"
#include "platform/transfer/TransferService.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <sys/prctl.h>
#include <thread>

int main(int argc, char** argv) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (argc != 3) return 2;
  transfer::ServiceSettings settings;
  settings.storeFolder = argv[1];
  settings.pollInterval = std::chrono::milliseconds(20);
  settings.workers = 0;  // the job is left to the next process
  if (!transfer::TransferService::Start(settings) || transfer::RegisterServiceClass() == 0) return 3;
  auto sink = com::MakeObject<download::testing::RecordingSink>();
  sink->templates[L"PackageDownload"] = com::FromUtf8(argv[2]);
  auto manager = com::MakeObject<download::CDownloadMgr>();
  if (manager->Initialize(static_cast<IUnknown*>(sink.Get())) != S_OK) return 4;
  GUID job{};
  if (manager->DownloadPkg(L"Killed", L"killed.pkg", NERB_DOWNLOAD_MODE_ASYNC, nullptr, &job) != S_OK) return 5;
  std::printf("%s\n", com::GuidToString(job).c_str());
  std::fflush(stdout);
  for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}
