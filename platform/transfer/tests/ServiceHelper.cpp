// A second process that runs the transfer service on a given store folder:
//   transfer_service_helper <store> create <url> <local>  starts a job, prints its id, waits
//   transfer_service_helper <store> finish <job id>       waits until the job is transferred,
//                                                         completes it; exit 0 on success

#include "platform/com/ComPtr.h"
#include "platform/com/WideText.h"
#include "platform/transfer/CopyJob.h"
#include "platform/transfer/TransferService.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

int main(int argc, char** argv) {
  if (argc < 4) return 2;
  transfer::ServiceSettings settings;
  settings.storeFolder = argv[1];
  settings.stallTime = std::chrono::seconds(2);
  settings.retryDelay = std::chrono::milliseconds(200);
  settings.pollInterval = std::chrono::milliseconds(20);
  if (!transfer::TransferService::Start(settings)) return 3;
  com::ComPtr<IBackgroundCopyManager> manager;
  if (transfer::CreateCopyManager(IBackgroundCopyManager::kIid, manager.PutVoid()) != S_OK) return 3;
  const std::string command = argv[2];
  if (command == "create" && argc == 5) {
    GUID id;
    com::ComPtr<IBackgroundCopyJob> job;
    if (manager->CreateJob(L"Helper job", BG_JOB_TYPE_DOWNLOAD, &id, job.Put()) != S_OK) return 4;
    if (job->AddFile(com::FromUtf8(argv[3]).c_str(), com::FromUtf8(argv[4]).c_str()) != S_OK) return 4;
    if (job->Resume() != S_OK) return 4;
    std::printf("%s\n", com::GuidToString(id).c_str());
    std::fflush(stdout);
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
  }
  if (command == "finish") {
    const auto id = com::ParseGuid(argv[3]);
    com::ComPtr<IBackgroundCopyJob> job;
    if (!id || manager->GetJob(*id, job.Put()) != S_OK) return 5;
    for (int i = 0; i < 2000; ++i) {
      BG_JOB_STATE state;
      job->GetState(&state);
      if (state == BG_JOB_STATE_TRANSFERRED) return job->Complete() == S_OK ? 0 : 6;
      if (state == BG_JOB_STATE_ERROR) return 7;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 8;
  }
  return 2;
}
