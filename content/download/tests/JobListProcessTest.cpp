// The job list shared by processes: a process killed at each step of a save, and processes
// that add jobs at the same time.

#include "content/download/CAsyncJobList.h"
#include "platform/sys/tests/TestFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace download {
namespace {

// Set only in a forked child, which has its own copy of the memory, so the parent keeps 0 and
// later children start from 0 too.
int g_killAtStep = 0;

// SIGKILL cannot be caught: no destructor, exit handler or stream flush runs, so the folder stays
// exactly as it was at that step.
void KillAtStep(int step) {
  if (step == g_killAtStep) raise(SIGKILL);
}

// Widens the path one char at a time, which is right only for ASCII paths.
std::wstring TempName(const std::string& folder, const GUID& id) {
  const std::string path = folder + "/Temp/" + com::GuidToString(id) + ".tmp";
  return std::wstring(path.begin(), path.end());
}

// Only Data1 varies, so different numbers give different GUIDs: 1 gives
// {00000001-1111-2222-3333-444444444444}.
GUID IdOf(std::uint32_t n) {
  GUID id = com::GuidLiteral("{00000000-1111-2222-3333-444444444444}");
  id.Data1 = n;
  return id;
}

// Returns the raw wait status, to be read with WIFSIGNALED, WIFEXITED and WEXITSTATUS.
int WaitChild(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

TEST(JobListProcesses, KillAtEachStepOfSaveLeavesTheOldOrTheNewList) {
  for (int step = 1; step <= 5; ++step) {
    SCOPED_TRACE(step);
    sys::test::TestFolder folder;
    {
      // Saves job 1 as the old list. The object is gone before the fork, so the child inherits
      // only the folder's files.
      CAsyncJobList list;
      list.SetFolder(folder.Path().c_str());
      list.LoadList();
      list.AddServerConfigJob(IdOf(1), TempName(folder.Path(), IdOf(1)).c_str());
      list.SaveList();
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Step and hook are set after the fork, so the parent's own save above runs through.
      g_killAtStep = step;
      testing::SetSaveStepHook(&KillAtStep);
      CAsyncJobList list;
      list.SetFolder(folder.Path().c_str());
      list.LoadList();
      list.AddPurchasedPkgListJob(IdOf(2), TempName(folder.Path(), IdOf(2)).c_str());
      list.SaveList();
      // Reached only if the save never got to this step; the parent then sees a normal exit and
      // fails at WIFSIGNALED.
      _exit(0);
    }
    const int status = WaitChild(child);
    ASSERT_TRUE(WIFSIGNALED(status));
    CAsyncJobList list;
    list.SetFolder(folder.Path().c_str());
    list.LoadList();
    CGuidArray ids;
    list.GetJobIds(ids);
    // Asserted before data[0] is read, since an empty list would have no first element.
    ASSERT_TRUE(ids.count == 1 || ids.count == 2) << ids.count;
    EXPECT_EQ(ids.data[0], IdOf(1));
    // Steps 1 and 2 must leave the old list, 4 and 5 the new one; a kill at step 3 may leave
    // either.
    if (step >= 4) {
      EXPECT_EQ(ids.count, 2);  // the new list was in place
    }
    if (step <= 2) {
      EXPECT_EQ(ids.count, 1);
    }
  }
}

TEST(JobListProcesses, ConcurrentAddsKeepEveryJob) {
  sys::test::TestFolder folder;
  constexpr int kProcesses = 4;
  constexpr int kJobsEach = 15;
  pid_t children[kProcesses];
  for (int p = 0; p < kProcesses; ++p) {
    children[p] = fork();
    ASSERT_GE(children[p], 0);
    if (children[p] == 0) {
      for (int j = 0; j < kJobsEach; ++j) {
        // A new list for each job, so other processes can save between this one's load and its
        // save.
        CAsyncJobList list;
        list.SetFolder(folder.Path().c_str());
        list.LoadList();
        // Unique because j stays below 100: process 2's job 7 is 207.
        const GUID id = IdOf(static_cast<std::uint32_t>(p * 100 + j));
        list.AddServerConfigJob(id, TempName(folder.Path(), id).c_str());
        list.SaveList();
      }
      _exit(0);
    }
  }
  // All children must have ended before the final load, or it could miss late saves.
  for (pid_t child : children) {
    const int status = WaitChild(child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  CAsyncJobList list;
  list.SetFolder(folder.Path().c_str());
  list.LoadList();
  CGuidArray ids;
  list.GetJobIds(ids);
  // The count of 60 together with the lookups below shows that no job was lost and none is listed
  // twice.
  EXPECT_EQ(ids.count, kProcesses * kJobsEach);
  for (int p = 0; p < kProcesses; ++p) {
    for (int j = 0; j < kJobsEach; ++j) EXPECT_GE(ids.IndexOf(IdOf(static_cast<std::uint32_t>(p * 100 + j))), 0);
  }
}

} // namespace
} // namespace download
