// The downloaded file buffer: reads, refusals, and the file gone afterwards in every case.

#include "content/download/CTempFileData.h"
#include "content/download/DownloadError.h"
#include "platform/sys/tests/TestFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace download {
namespace {

// Turns a DownloadError into its code; another exception type passes through and fails the test.
HRESULT ReadCode(CTempFileData& data) {
  try {
    data.ReadAll();
  } catch (const DownloadError& error) {
    return error.Code();
  }
  return S_OK;
}

TEST(TempFileData, ReadsTheFileAndDeletesItInEveryCase) {
  sys::test::TestFolder folder;
  const struct {
    const char* what;
    const char* bytes;  // null: no file
    HRESULT read;       // S_FALSE: never read
  } cases[] = {
      {"a file is read whole", "catalogue bytes", S_OK},
      {"an empty file is refused", "", E_FAIL},
      {"a missing file is refused", nullptr, E_FAIL},
      {"a file never read", "unread", S_FALSE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases share this path, so the missing-file case relies on the earlier cases having
    // deleted theirs.
    const std::string path = folder.Path() + "/data.tmp";
    if (c.bytes) std::ofstream(path, std::ios::binary) << c.bytes;
    {
      // The inner scope runs the destructor before the check that the file is gone.
      CTempFileData data(path.c_str());
      if (c.read != S_FALSE) {
        EXPECT_EQ(ReadCode(data), c.read);
        if (c.read == S_OK) {
          // Asserted first, so that memcmp compares buffers of equal length.
          ASSERT_EQ(data.Size(), std::strlen(c.bytes));
          EXPECT_EQ(std::memcmp(data.Data(), c.bytes, data.Size()), 0);
        }
      }
    }
    EXPECT_FALSE(std::filesystem::exists(path));
  }
}

TEST(TempFileData, FileAboveTheBoundIsRefused) {
  sys::test::TestFolder folder;
  const std::string path = folder.Path() + "/big.tmp";
  {
    // The scope closes the stream, so the file has its full size before it is read.
    std::ofstream out(path, std::ios::binary);
    // Seeking to the bound and writing one byte makes a file of kMaxTempFileBytes + 1 without
    // writing the rest.
    out.seekp(kMaxTempFileBytes);
    out.put('x');
  }
  CTempFileData data(path.c_str());
  EXPECT_EQ(ReadCode(data), E_FAIL);
}

} // namespace
} // namespace download
