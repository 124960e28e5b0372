// The disk-file stream (with its file name) and the plain sequential reader.
#include "content/store/CDiskFileStream.h"
#include "content/store/CPlainFileReader.h"
#include "content/store/tests/StoreFixture.h"
#include "content/store/tests/TestPackage.h"
#include "platform/com/TaskMemory.h"

namespace store {
namespace {

using FileStreams = testing::StoreFixture;

TEST_F(FileStreams, DiskFileStreamServesTheBytesItLoadedAndItsPath) {
  const std::string path = PathOf("page.xml");
  testing::WriteBytes(path, "first version");
  com::ComPtr<IStream> stream;
  ASSERT_EQ(CDiskFileStream::Open(path, stream.Put()), S_OK);
  char bytes[5] = {};
  ULONG got = 0;
  ASSERT_EQ(stream->Read(bytes, 5, &got), S_OK);
  EXPECT_EQ(std::string(bytes, got), "first");
  testing::WriteBytes(path, "SECOND VERSION, longer");  // replaced after the first read
  // Reading goes on from position 5 in the first version, so a file replaced between two reads
  // cannot mix its content into the stream.
  EXPECT_EQ(testing::ReadToEnd(stream.Get()), " version");

  STATSTG stat{};
  ASSERT_EQ(stream->Stat(&stat, STATFLAG_DEFAULT), S_OK);
  // The name in Stat is a fixed word; the real path comes only through IStreamFileName. The caller
  // owns both strings and frees each with its own allocator.
  EXPECT_EQ(std::wstring(stat.pwcsName), L"diskfile");
  CoTaskMemFree(stat.pwcsName);
  com::ComPtr<IStreamFileName> named;
  ASSERT_EQ(stream.As(named), S_OK);
  BSTR name = nullptr;
  ASSERT_EQ(named->GetFileName(&name), S_OK);
  EXPECT_EQ(std::wstring(name), testing::Wide(path));
  SysFreeString(name);
  EXPECT_EQ(stream->Clone(nullptr), E_NOTIMPL);

  IStream* none = reinterpret_cast<IStream*>(0x1);
  EXPECT_EQ(CDiskFileStream::Open(PathOf("missing.xml"), &none), E_FAIL);
  EXPECT_EQ(none, nullptr);
}

TEST_F(FileStreams, PlainReaderReadsToTheEndAndSeeks) {
  testing::WriteBytes(PathOf("a.bin"), "0123456789");
  CPlainFileReader reader;
  char bytes[16] = {};
  std::uint32_t got = 0;
  // A reader without a file answers with a code and a size of 0, and a failed Open does not keep
  // it from opening another file.
  EXPECT_EQ(reader.Read(bytes, 4, &got), kReaderNotOpen);
  EXPECT_EQ(reader.GetSize(), 0u);
  EXPECT_EQ(reader.Open(PathOf("missing.bin")), kReaderOpenFailed);
  ASSERT_EQ(reader.Open(PathOf("a.bin")), 0u);
  EXPECT_EQ(reader.GetSize(), 10u);
  ASSERT_EQ(reader.Read(bytes, 16, &got), 0u);
  EXPECT_EQ(got, 10u);
  // Reading 10 of the 16 bytes asked for does not yet count as the end; only the next read, which
  // gets 0, sets it.
  EXPECT_FALSE(reader.IsAtEnd());
  ASSERT_EQ(reader.Read(bytes, 16, &got), 0u);
  EXPECT_EQ(got, 0u);
  EXPECT_TRUE(reader.IsAtEnd());
  // Origin 2 counts from the end: 10 - 3 = 7, which leaves "789".
  reader.Seek(-3, 2);
  ASSERT_EQ(reader.Read(bytes, 16, &got), 0u);
  EXPECT_EQ(std::string(bytes, got), "789");
  reader.Seek(0, 7);  // an unknown origin changes nothing
  EXPECT_EQ(reader.Close(), 0u);
  // Closing a reader that is already closed succeeds as well.
  EXPECT_EQ(reader.Close(), 0u);
}

} // namespace
} // namespace store
