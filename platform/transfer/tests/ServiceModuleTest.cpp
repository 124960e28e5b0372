// The module "zolmtransfer": registered, found by class id and serving the user's store.

#include "platform/com/ComModule.h"
#include "platform/com/ComRuntime.h"
#include "platform/registry/tests/TestHome.h"
#include "platform/sys/tests/TestFolder.h"
#include "platform/transfer/BackgroundCopy.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>

namespace transfer {
namespace {

TEST(TransferModule, RegisteredModuleServesTheManager) {
  sys::test::TestFolder data;
  // The data folder and the registry home are redirected before the module is loaded, so its store
  // and its registration land in scratch folders and not in the user's own.
  sys::test::ScopedEnv dataHome("XDG_DATA_HOME", data.Path());
  registry::testing::TestHome home;
  const std::string module = std::string(ZOLM_BIN_DIR) + "/zolmtransfer.so";
  // RTLD_LOCAL keeps the module's symbols out of the global lookup, so its entry points are
  // fetched with dlsym. The handle stays open to the end, since the service threads go on running
  // the module's code.
  void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << ::dlerror();
  auto registerServer = reinterpret_cast<HRESULT (*)()>(::dlsym(handle, "DllRegisterServer"));
  ASSERT_NE(registerServer, nullptr);
  ASSERT_EQ(registerServer(), S_OK);

  com::ComPtr<IBackgroundCopyManager> manager;
  // Works only after registerServer(), because the class id is all that leads to the module here.
  ASSERT_EQ(com::CreateInstance(CLSID_BackgroundCopyManager, manager, CLSCTX_ALL), S_OK);
  GUID id;
  com::ComPtr<IBackgroundCopyJob> job;
  ASSERT_EQ(manager->CreateJob(L"Corvane Zolm", BG_JOB_TYPE_DOWNLOAD, &id, job.Put()), S_OK);
  // The store file must exist as soon as CreateJob has returned, before any file is added.
  EXPECT_TRUE(std::filesystem::exists(data.Path() + "/zolm/transfers/jobs.txt"));
  com::ComPtr<IEnumBackgroundCopyJobs> jobs;
  ASSERT_EQ(manager->EnumJobs(BG_JOB_ENUM_ALL_USERS, jobs.Put()), S_OK);
  ULONG count = 0;
  jobs->GetCount(&count);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(job->Cancel(), S_OK);
  auto canUnload = reinterpret_cast<HRESULT (*)()>(::dlsym(handle, "DllCanUnloadNow"));
  EXPECT_EQ(canUnload(), S_FALSE);  // its service threads run until the process ends
}

} // namespace
} // namespace transfer
