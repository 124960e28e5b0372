// The job list file: loading and repairing, records of every kind, finds and removals.

#include "content/download/CAsyncJobList.h"
#include "content/download/tests/DownloadErrorCode.h"
#include "platform/sys/tests/TestFolder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace download {
namespace {

using testing::CodeOf;

const GUID kA = com::GuidLiteral("{11111111-2222-3333-4444-555555555555}");
// Its letters matter: RemovalsAndIds writes this id in lower case, which would change nothing in
// kA, made of digits only.
const GUID kB = com::GuidLiteral("{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}");

// The ids differ in their first field only, so equal numbers give equal ids.
GUID NewId(std::uint32_t n) {
  GUID id = kA;
  id.Data1 = n;
  return id;
}

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The temporary stream is closed at the end of the statement, so the bytes are in the file before
// a list opens it.
void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

class JobListTest : public ::testing::Test {
 protected:
  std::string Folder() const { return m_folder.Path() + "/"; }
  std::string Main() const { return Folder() + "Downloads.xml"; }
  std::string Backup() const { return Folder() + "Downloads.bak"; }
  // Builds the form that the list demands of a temp file: a GUID name ending in .tmp, directly in
  // the Temp folder. Widening char by char is right for ASCII paths only.
  std::wstring Temp(const GUID& id) const {
    const std::string path = Folder() + "Temp/" + com::GuidToString(id) + ".tmp";
    return std::wstring(path.begin(), path.end());
  }
  std::string ListWith(const std::string& jobs) const {
    return "<?xml version=\"1.0\"?><AsyncJobList Version=\"1.0\">" + jobs + "</AsyncJobList>";
  }
  // Type 1 is a server configuration record, which needs no values beyond its temp file.
  std::string Job(const GUID& id) const {
    const std::wstring temp = Temp(id);
    return "<AsyncJob AsyncJobID=\"" + com::GuidToString(id) + "\" Type=\"1\" TempFileName=\"" +
           std::string(temp.begin(), temp.end()) + "\"/>";
  }
  // The folder has to be set before loading, as it tells the list where its files are. The list
  // then holds its lock until it is destroyed, so a test must drop one list before opening the
  // next.
  void Open(CAsyncJobList& list) {
    list.SetFolder(m_folder.Path().c_str());
    list.LoadList();
  }

  sys::test::TestFolder m_folder;
};

TEST_F(JobListTest, LoadAndRepairCases) {
  const std::string good = ListWith(Job(kA));
  const std::string older = ListWith(Job(kB));
  const char* broken = "<AsyncJobList><AsyncJob";
  const struct {
    const char* what;
    const char* main;    // null: no file
    const char* backup;  // null: no file
    int jobs;
    // Dirty means that memory holds something the file doesn't. A new empty list is dirty, whereas
    // one repaired from the backup is not, because the main file already has its contents.
    bool dirty;
    bool mainAfter;
    bool backupAfter;
  } cases[] = {
      {"no files: empty and dirty", nullptr, nullptr, 0, true, false, false},
      {"broken main, good backup: repaired from it", broken, "B", 1, false, true, false},
      {"good main, left-over backup: backup deleted", "A", "B", 1, false, true, false},
      {"both broken: both deleted", broken, broken, 0, true, false, false},
      {"only a backup: it becomes the list", nullptr, "B", 1, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one folder, so what the previous one left has to go first.
    std::filesystem::remove(Main());
    std::filesystem::remove(Backup());
    // "A" stands for the list with kA and "B" for the one with kB; other text is written as it is.
    auto text = [&](const char* which) { return std::string(which) == "A" ? good : std::string(which) == "B" ? older : std::string(which); };
    if (c.main) Write(Main(), text(c.main));
    if (c.backup) Write(Backup(), text(c.backup));
    CAsyncJobList list;
    Open(list);
    EXPECT_EQ(list.GetJobCount(), c.jobs);
    EXPECT_EQ(list.IsDirty(), c.dirty);
    EXPECT_EQ(Exists(Main()), c.mainAfter);
    EXPECT_EQ(Exists(Backup()), c.backupAfter);
  }
  // Repaired from the backup: the main file now holds the backup's list.
  Write(Main(), broken);
  Write(Backup(), older);
  CAsyncJobList list;
  Open(list);
  // Equal byte for byte, so the backup's text is taken over unchanged and not written anew from
  // the parsed list.
  EXPECT_EQ(Read(Main()), older);
}

TEST_F(JobListTest, NewListIsSavedWithItsRootAndVersion) {
  CAsyncJobList list;
  Open(list);
  list.SaveList();
  EXPECT_FALSE(list.IsDirty());
  const std::string saved = Read(Main());
  EXPECT_NE(saved.find("<AsyncJobList Version=\"1.0\"/>"), std::string::npos) << saved;
  // A successful save leaves no backup behind.
  EXPECT_FALSE(Exists(Backup()));
}

TEST_F(JobListTest, WrongRootIsRefusedAndTheFileKept) {
  Write(Main(), "<?xml version=\"1.0\"?><Other/>");
  CAsyncJobList list;
  list.SetFolder(m_folder.Path().c_str());
  // This file is well-formed but is no job list. Broken XML is deleted in the cases above, while
  // this is refused and left as it was, so foreign data is not lost.
  EXPECT_EQ(CodeOf([&] { list.LoadList(); }), E_UNEXPECTED);
  EXPECT_EQ(Read(Main()), "<?xml version=\"1.0\"?><Other/>");
}

TEST_F(JobListTest, EveryKindIsWrittenFoundAndRead) {
  const GUID ids[8] = {NewId(1), NewId(2), NewId(3), NewId(4), NewId(5), NewId(6), NewId(7), NewId(8)};
  {
    CAsyncJobList list;
    Open(list);
    list.AddServerConfigJob(ids[0], Temp(ids[0]).c_str());
    list.AddPurchasedPkgListJob(ids[1], Temp(ids[1]).c_str());
    // The code holds both kinds of quote, so a search can't simply put it between either kind.
    list.AddPkgJob(ids[2], L"PKG'1\"", L"", Temp(ids[2]).c_str());
    list.AddPkgJob(ids[3], L"PKG'1\"", L"second.dpk", Temp(ids[3]).c_str());
    list.AddPkgConfigJob(ids[4], L"P2", 1, Temp(ids[4]).c_str());
    list.AddPkgCatUpdateListJob(ids[5], Temp(ids[5]).c_str());
    list.AddPkgCatUpdateJob(ids[6], L"update-7.xml", Temp(ids[6]).c_str());
    list.AddStyleSheetsJob(ids[7], Temp(NewId(9)).c_str(), Temp(NewId(10)).c_str());
    list.SaveList();
  }
  // A fresh list, so the checks below see what went through the file. The first one has released
  // its lock at the end of its block.
  CAsyncJobList list;
  Open(list);
  EXPECT_EQ(list.GetJobCount(), 8);
  GUID id;
  BSTR a = nullptr;
  BSTR b = nullptr;
  ASSERT_TRUE(list.FindServerConfigJob(&id, &a));
  EXPECT_EQ(id, ids[0]);
  EXPECT_EQ(std::wstring(a), Temp(ids[0]));
  // Two jobs for one package: the first is found; its empty file name was not written.
  ASSERT_TRUE(list.FindPkgJob(&id, L"PKG'1\"", &a, &b));
  EXPECT_EQ(id, ids[2]);
  EXPECT_EQ(a, nullptr);
  EXPECT_FALSE(list.FindPkgJob(&id, L"pkg'1\"", nullptr, nullptr));  // case counts
  // The text after the quote is compared as part of the code and not evaluated, so no record
  // matches.
  EXPECT_FALSE(list.FindPkgJob(&id, L"PKG'1\" or '1'='1", nullptr, nullptr));
  EXPECT_TRUE(list.FindPkgConfigJob(&id, L"P2", 1, nullptr));
  // The mode is part of what identifies the job, along with the package code.
  EXPECT_FALSE(list.FindPkgConfigJob(&id, L"P2", 0, nullptr));
  EXPECT_TRUE(list.FindPkgCatUpdateJob(&id, L"update-7.xml", &a));
  EXPECT_EQ(id, ids[6]);
  EXPECT_TRUE(list.FindStyleSheetsJob(&id, &a, &b));
  EXPECT_EQ(std::wstring(b), Temp(NewId(10)));
  int type = 0;
  ASSERT_TRUE(list.GetJobType(ids[4], &type));
  EXPECT_EQ(type, 4);
  int mode = -1;
  ASSERT_TRUE(list.GetPkgConfigJob(ids[4], &a, &mode, nullptr));
  EXPECT_EQ(std::wstring(a), L"P2");
  EXPECT_EQ(mode, 1);
  // Asking for a record as the wrong kind gives false and does not throw.
  EXPECT_FALSE(list.GetServerConfigJob(ids[2], &a));  // a type 3 job
  EXPECT_FALSE(list.GetJobType(NewId(99), &type));
  // A failed lookup sets the type to 0 and does not leave the 4 from before.
  EXPECT_EQ(type, 0);
  SysFreeString(a);
  SysFreeString(b);
}

TEST_F(JobListTest, RemovalsAndIds) {
  const std::string lower = "<AsyncJob AsyncJobID=\"" + [] {
    std::string id = com::GuidToString(kB);
    for (char& c : id) c = static_cast<char>(std::tolower(c));
    return id;
  }() + "\" Type=\"2\"/>";
  // The line break and spaces between the records must not count as a job: two ids are expected
  // below.
  Write(Main(), ListWith(Job(kA) + "\n  " + lower));
  {
    CAsyncJobList list;  // each list holds the lock until it goes
    Open(list);
    CGuidArray ids;
    list.GetJobIds(ids);
    ASSERT_EQ(ids.count, 2);
    EXPECT_EQ(ids.data[1], kB);  // listed in lower case
    int type = 0;
    EXPECT_FALSE(list.GetJobType(kB, &type));  // but not found by id
    list.RemoveJob(kB);
    // The id in upper case didn't match the lower-case record, so nothing was removed and there is
    // nothing to save.
    EXPECT_FALSE(list.IsDirty());
    list.RemoveJob(kA);
    EXPECT_TRUE(list.IsDirty());
    EXPECT_EQ(list.GetJobCount(), 1);
  }
  {
    CAsyncJobList again;
    Open(again);
    CGuidArray none;
    // With no ids to keep, every record goes, including the lower-case one that RemoveJob passed
    // over.
    again.RemoveJobsNotIn(none);
    EXPECT_EQ(again.GetJobCount(), 0);
    EXPECT_TRUE(again.IsDirty());
  }
  Write(Main(), ListWith(""));
  CAsyncJobList empty;
  Open(empty);
  empty.RemoveAllJobs();
  // Removing from an empty list changes nothing, so no save is called for.
  EXPECT_FALSE(empty.IsDirty());
}

TEST_F(JobListTest, MalformedRecordsAreRefused) {
  const std::string id = com::GuidToString(kA);
  // A valid temp file name, so in the last case the mode is the only thing wrong.
  const std::string here = Folder() + "Temp/" + id + ".tmp";
  const struct {
    const char* what;
    std::string job;
  } cases[] = {
      {"type out of range", "<AsyncJob AsyncJobID=\"" + id + "\" Type=\"9\"/>"},
      {"type not a number", "<AsyncJob AsyncJobID=\"" + id + "\" Type=\"x\"/>"},
      {"temp file elsewhere", "<AsyncJob AsyncJobID=\"" + id + "\" Type=\"1\" TempFileName=\"/etc/passwd\"/>"},
      {"temp file climbing out", "<AsyncJob AsyncJobID=\"" + id + "\" Type=\"1\" TempFileName=\"" + Folder() +
                                     "Temp/../" + id + ".tmp\"/>"},
      {"temp file not a GUID name", "<AsyncJob AsyncJobID=\"" + id + "\" Type=\"1\" TempFileName=\"" + Folder() +
                                        "Temp/{not-a-guid-at-all-but-38-chars-lon}.tmp\"/>"},
      {"mode out of range", "<AsyncJob AsyncJobID=\"" + id + "\" Type=\"4\" PkgCode=\"P\" PkgConfigMode=\"2\" TempFileName=\"" + here + "\"/>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Write(Main(), ListWith(c.job));
    CAsyncJobList list;
    // Loading accepts these records; they are refused only when they are read.
    Open(list);
    BSTR text = nullptr;
    int mode = 0;
    // Two reads cover all cases: the first reads type 1 records and returns false for type 4,
    // which the second then reads.
    EXPECT_EQ(CodeOf([&] {
                list.GetServerConfigJob(kA, &text);
                list.GetPkgConfigJob(kA, nullptr, &mode, &text);
              }),
              E_UNEXPECTED);
    // The text may still be null here, which SysFreeString accepts.
    SysFreeString(text);
  }
  Write(Main(), ListWith("text<AsyncJob/>"));
  CAsyncJobList list;
  Open(list);
  CGuidArray ids;
  // The AsyncJob element has no id. Loading takes the list, but collecting the ids throws instead
  // of passing over the entry.
  EXPECT_EQ(CodeOf([&] { list.GetJobIds(ids); }), E_UNEXPECTED);
}

} // namespace
} // namespace download
