/*
 * Turns store items into bytes and back, and builds compound files from such bytes. StoredBytes
 * and WriteStoreFile each work on a docfile held in memory; only WriteStoreFile puts the result on
 * disk, as one replacement at the end. What StoredBytes returns can go straight into LoadFromBytes
 * or into a StreamSpec.
 */
#include "app/tests/StoreTestSupport.h"

#include "platform/archive/ArchiveGuard.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/MemoryBytes.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/MemoryStream.h"
#include "platform/storage/StorageApi.h"
#include "project/StorageIo.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>

namespace app::test {

// The item is saved under index 0, which is why its stream is then opened by the name "0". The
// checks are EXPECT because ASSERT cannot be used in a function that returns a value.
std::vector<std::uint8_t> StoredBytes(CStoreItem& item) {
  com::ComPtr<IStream> stream;
  EXPECT_EQ(storage::CreateMemoryStream(stream.Put()), S_OK);
  com::ComPtr<IStorage> root;
  EXPECT_EQ(storage::StgCreateDocfileOnStream(stream.Get(), STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE, root.Put()), S_OK);
  EXPECT_TRUE(item.SaveToStream(root.Get(), 0));
  com::ComPtr<IStream> written = project::OpenChildStream(root.Get(), L"0");
  std::vector<std::uint8_t> bytes;
  EXPECT_TRUE(written && project::ReadWholeStream(written.Get(), bytes));
  return bytes;
}

bool LoadFromBytes(CStoreItem& item, const std::vector<std::uint8_t>& bytes) {
  return static_cast<bool>(archive::Guard([&] {
    archive::MemorySource source(bytes);
    CArchive ar(source);
    item.Serialize(ar);
  }));
}

void WriteStoreFile(const std::string& path, const std::vector<StreamSpec>& elements) {
  com::ComPtr<IStream> memory;
  ASSERT_EQ(storage::CreateMemoryStream(memory.Put()), S_OK);
  com::ComPtr<IStorage> root;
  ASSERT_EQ(storage::StgCreateDocfileOnStream(memory.Get(), STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE, root.Put()), S_OK);
  std::map<std::wstring, com::ComPtr<IStorage>> made;
  for (const StreamSpec& e : elements) {
    // Specs may repeat a storage name: the map keeps one storage per name, so "Accel" given twice
    // gets two streams in the same storage.
    com::ComPtr<IStorage>& child = made[e.storage];
    if (!child) child = project::CreateChildStorage(root.Get(), e.storage.c_str());
    ASSERT_TRUE(child);
    if (!e.nested.empty()) {
      ASSERT_TRUE(project::CreateChildStorage(child.Get(), e.nested.c_str()));
    }
    if (e.stream.empty()) continue;
    com::ComPtr<IStream> stream = project::CreateChildStream(child.Get(), e.stream.c_str());
    ASSERT_TRUE(stream && project::WriteAll(stream.Get(), e.bytes));
  }
  std::vector<std::uint8_t> bytes;
  ASSERT_EQ(storage::SaveStorageToBytes(root.Get(), bytes), S_OK);
  ASSERT_EQ(storage::ReplaceFileContent(path, bytes), S_OK);
}

// Only standard output is captured, so a caller that wants error messages adds 2>&1. The exit
// status is dropped, and a pipe that cannot be opened gives an empty string, just like a silent
// command.
std::string RunCommand(const std::string& command) {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  if (!pipe) return out;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get())) out.append(buffer, n);
  return out;
}

} // namespace app::test
