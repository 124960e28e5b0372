// Storages in memory and in streams, copying between trees, transacted roots, memory streams
// and the archive over a storage stream.
#include "platform/archive/CArchive.h"
#include "platform/archive/StreamBytes.h"
#include "platform/storage/MemoryStream.h"
#include "platform/storage/StorageApi.h"
#include "platform/storage/tests/StorageTestTools.h"

#include <gtest/gtest.h>

using namespace storagetest;

namespace {

// Set on a root storage and expected back from Stat after the bytes are opened again.
constexpr CLSID kClass = com::GuidLiteral("{16CF3150-90FF-418D-9320-0F6E0E394B21}");

} // namespace

// Builds one tree in a stream, then opens it once from that stream and once from a copy of its
// bytes. Both must describe the same tree.
TEST(MemoryStorage, BytesRoundTripAndStreamBackedRoot) {
  com::ComPtr<IStream> stream;
  ASSERT_EQ(storage::CreateMemoryStream(stream.Put()), S_OK);
  {
    com::ComPtr<IStorage> root;
    ASSERT_EQ(storage::StgCreateDocfileOnStream(stream.Get(), kCreate, root.Put()), S_OK);
    ASSERT_EQ(root->SetClass(kClass), S_OK);
    // Declared after root, so it is released first at the end of the block; the root goes last and
    // saves with its sub-storage already closed.
    com::ComPtr<IStorage> sub;
    ASSERT_EQ(root->CreateStorage(L"Trackmap", kCreate, 0, 0, sub.Put()), S_OK);
    AddStream(sub.Get(), L"0", Pattern(100, 4));
    // The two streams lie on either side of 4096 bytes, the size below which a compound file keeps
    // a stream in its mini stream. Both ways of storing data are therefore covered.
    AddStream(root.Get(), L"DOCPARAMS", Pattern(7000, 5));
    // A direct root saves into its stream when released.
  }
  std::vector<std::uint8_t> bytes;
  ASSERT_EQ(storage::ReadWholeStream(stream.Get(), bytes), S_OK);
  ASSERT_GE(bytes.size(), 1536u);
  EXPECT_EQ(bytes.size() % 512, 0u) << "whole 512-byte sectors";

  com::ComPtr<IStorage> fromStream;
  ASSERT_EQ(storage::StgOpenStorageOnStream(stream.Get(), kOpenRead, fromStream.Put()), S_OK);
  com::ComPtr<IStorage> fromBytes;
  ASSERT_EQ(storage::OpenStorageOnBytes(bytes, kOpenWrite, fromBytes.Put()), S_OK);
  const auto tree = Describe(fromStream.Get());
  // The three entries are the storage Trackmap, the stream 0 inside it and DOCPARAMS.
  ASSERT_EQ(tree.size(), 3u);
  EXPECT_EQ(Describe(fromBytes.Get()), tree);
  STATSTG stat;
  // STATFLAG_NONAME leaves out the name, so there is nothing to free afterwards.
  ASSERT_EQ(fromBytes->Stat(&stat, STATFLAG_NONAME), S_OK);
  EXPECT_EQ(stat.clsid, kClass);

  // A sub-storage saved alone is a compound file of its own.
  com::ComPtr<IStorage> sub;
  ASSERT_EQ(fromBytes->OpenStorage(L"Trackmap", nullptr, kOpenRead, nullptr, 0, sub.Put()), S_OK);
  std::vector<std::uint8_t> subBytes;
  ASSERT_EQ(storage::SaveStorageToBytes(sub.Get(), subBytes), S_OK);
  com::ComPtr<IStorage> alone;
  ASSERT_EQ(storage::OpenStorageOnBytes(subBytes, kOpenRead, alone.Put()), S_OK);
  // The entry at index 1 is the stream inside the sub-storage, described with its path from the
  // root. "Trackmap/" is 9 characters, and cutting them gives the entry as seen when the
  // sub-storage is itself the root.
  EXPECT_EQ(Describe(alone.Get()), std::vector<std::string>{tree[1].substr(9)});
}

// Copies a tree into one that already has a storage of the same name, first leaving out a name and
// then leaving out a kind of element.
TEST(MemoryStorage, CopyToMergesAndExcludes) {
  com::ComPtr<IStorage> source;
  // No bytes at all is not an empty storage: there is no header to read, so the open fails.
  ASSERT_EQ(storage::OpenStorageOnBytes({}, kOpenWrite, source.Put()), STG_E_INVALIDHEADER);
  com::ComPtr<IStream> backing;
  ASSERT_EQ(storage::CreateMemoryStream(backing.Put()), S_OK);
  ASSERT_EQ(storage::StgCreateDocfileOnStream(backing.Get(), kCreate, source.Put()), S_OK);
  AddStream(source.Get(), L"A", {1});
  AddStream(source.Get(), L"Skip", {2});
  com::ComPtr<IStorage> dir;
  ASSERT_EQ(source->CreateStorage(L"Dir", kCreate, 0, 0, dir.Put()), S_OK);
  AddStream(dir.Get(), L"In", {3});
  // The same variable next holds the target's storage, so the source's one is let go first.
  dir = nullptr;

  com::ComPtr<IStream> targetBacking;
  ASSERT_EQ(storage::CreateMemoryStream(targetBacking.Put()), S_OK);
  com::ComPtr<IStorage> target;
  ASSERT_EQ(storage::StgCreateDocfileOnStream(targetBacking.Get(), kCreate, target.Put()), S_OK);
  // Differs from the source's "Dir" only in case. Names match without case, so the copy has to go
  // into this storage and not add a second one.
  ASSERT_EQ(target->CreateStorage(L"dir", kCreate, 0, 0, dir.Put()), S_OK);
  AddStream(dir.Get(), L"Kept", {4});
  dir = nullptr;

  OLECHAR skip[] = L"SKIP";
  // A list of excluded names ends with a null entry, as no count is passed with it. "SKIP" has to
  // match the stream "Skip".
  OLECHAR* exclude[] = {skip, nullptr};
  ASSERT_EQ(source->CopyTo(0, nullptr, exclude, target.Get()), S_OK);
  const auto tree = Describe(target.Get());
  ASSERT_EQ(tree.size(), 4u) << "A, dir, dir/In, dir/Kept";
  EXPECT_EQ(tree[0].substr(0, 4), "A 1 ");
  EXPECT_EQ(tree[1].substr(0, 4), "dir/") << "the storage merges and keeps its own name";
  // A storage cannot be copied into itself.
  EXPECT_EQ(source->CopyTo(0, nullptr, nullptr, source.Get()), STG_E_ACCESSDENIED);

  // Excluding the interface IID_IStorage leaves out sub-storages as a kind, whatever their names.
  // The count 1 goes along as the first argument of CopyTo.
  const IID noStorages[] = {IID_IStorage};
  com::ComPtr<IStorage> flat;
  ASSERT_EQ(storage::OpenStorageOnBytes(std::vector<std::uint8_t>(), kOpenWrite, flat.Put()),
            STG_E_INVALIDHEADER);
  std::vector<std::uint8_t> empty;
  // Despite its name, the vector now receives the whole saved target, which gives a separate
  // writable tree to work on.
  ASSERT_EQ(storage::SaveStorageToBytes(target.Get(), empty), S_OK);
  ASSERT_EQ(storage::OpenStorageOnBytes(empty, kOpenWrite, flat.Put()), S_OK);
  // Takes dir away with In and Kept below it, which leaves just A. The next copy replaces A and
  // adds Skip, as no name is excluded this time, but must not bring Dir back. That makes 2
  // entries; a copied Dir with its stream would make 4.
  ASSERT_EQ(flat->DestroyElement(L"dir"), S_OK);
  ASSERT_EQ(source->CopyTo(1, noStorages, nullptr, flat.Get()), S_OK);
  EXPECT_EQ(Describe(flat.Get()).size(), 2u) << "A and Skip, no storage";
}

// Shows what happens to open streams when their element is reverted or their root is released.
TEST(MemoryStorage, TransactedRootRevertsAndDestroyedElementsAreReverted) {
  com::ComPtr<IStream> backing;
  ASSERT_EQ(storage::CreateMemoryStream(backing.Put()), S_OK);
  com::ComPtr<IStorage> root;
  ASSERT_EQ(storage::StgCreateDocfileOnStream(backing.Get(), kCreate | STGM_TRANSACTED, root.Put()),
            S_OK);
  AddStream(root.Get(), L"Kept", {1});
  // Makes Kept part of the committed state, so the Revert below goes back to a tree that holds it.
  ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);
  com::ComPtr<IStream> added;
  ASSERT_EQ(root->CreateStream(L"Added", kCreate, 0, 0, added.Put()), S_OK);
  // Added was created after the Commit and disappears. The caller's pointer is still a live
  // object, but every use that needs the element has to answer STG_E_REVERTED, as the write below
  // does.
  ASSERT_EQ(root->Revert(), S_OK);
  ULONG n = 0;
  EXPECT_EQ(added->Write("x", 1, &n), STG_E_REVERTED);
  const auto tree = Describe(root.Get());
  ASSERT_EQ(tree.size(), 1u);
  EXPECT_EQ(tree[0].substr(0, 7), "Kept 1 ");

  com::ComPtr<IStream> kept;
  ASSERT_EQ(root->OpenStream(L"Kept", nullptr, kOpenRead, 0, kept.Put()), S_OK);
  // The stream pointer keeps its own object alive but not the root, so the read has nothing left
  // to read from.
  root = nullptr;
  BYTE b = 0;
  EXPECT_EQ(kept->Read(&b, 1, &n), STG_E_REVERTED) << "the root is gone";
}

TEST(MemoryStream, SeekSizeCloneAndCopy) {
  com::ComPtr<IStream> s;
  ASSERT_EQ(storage::CreateMemoryStream(Pattern(10, 1), s.Put()), S_OK);
  ULONGLONG pos = 0;
  EXPECT_EQ(s->Seek(-1, STREAM_SEEK_SET, &pos), STG_E_INVALIDFUNCTION);
  EXPECT_EQ(s->Seek(-2, STREAM_SEEK_END, &pos), S_OK);
  EXPECT_EQ(pos, 8u);
  com::ComPtr<IStream> clone;
  // The clone starts at the original's position, 8, and then moves on its own. Its two bytes go to
  // 8 and 9, where the original, still at 8, reads them back.
  ASSERT_EQ(s->Clone(clone.Put()), S_OK);
  ULONG n = 0;
  ASSERT_EQ(clone->Write("ab", 2, &n), S_OK);
  BYTE back[2] = {};
  ASSERT_EQ(s->Read(back, 2, &n), S_OK);
  EXPECT_EQ(back[0], 'a') << "a clone shares the bytes, with its own seek pointer";
  // The original now stands at 10, the end. The read succeeds and reports 0 bytes, so a reader has
  // to look at the count to notice the end.
  ASSERT_EQ(s->Read(back, 2, &n), S_OK);
  EXPECT_EQ(n, 0u) << "reading at the end gives nothing";
  // Cuts the stream to 4 bytes while its seek pointer stands at 10. The test then seeks to 1,
  // which leaves 3 bytes for the copy.
  ASSERT_EQ(s->SetSize(4), S_OK);
  com::ComPtr<IStream> target;
  ASSERT_EQ(storage::CreateMemoryStream(target.Put()), S_OK);
  s->Seek(1, STREAM_SEEK_SET, nullptr);
  ULONGLONG read = 0;
  ULONGLONG written = 0;
  ASSERT_EQ(s->CopyTo(target.Get(), 100, &read, &written), S_OK);
  EXPECT_EQ(read, 3u);
  EXPECT_EQ(written, 3u);
  EXPECT_EQ(s->LockRegion(0, 1, 0), STG_E_INVALIDFUNCTION);
}

// Source and target share one seek pointer here. Reading "abc" moves it to 3, and the write then
// lands at 3, behind the old data.
TEST(MemoryStream, CopyOntoItselfAppendsWhatWasThere) {
  com::ComPtr<IStream> s;
  const std::vector<std::uint8_t> text = {'a', 'b', 'c'};
  ASSERT_EQ(storage::CreateMemoryStream(text, s.Put()), S_OK);
  ULONGLONG read = 0;
  ULONGLONG written = 0;
  // Each piece is read before it is written, and the copy ends where the stream ended.
  ASSERT_EQ(s->CopyTo(s.Get(), 100, &read, &written), S_OK);
  // Although 100 bytes were asked for, the three appended bytes are not read in turn; otherwise
  // the copy would feed on its own output.
  EXPECT_EQ(read, 3u);
  EXPECT_EQ(written, 3u);
  std::vector<std::uint8_t> whole;
  ASSERT_EQ(storage::ReadWholeStream(s.Get(), whole), S_OK);
  EXPECT_EQ(whole, (std::vector<std::uint8_t>{'a', 'b', 'c', 'a', 'b', 'c'}));
}

TEST(MemoryStream, ArchiveOverAStorageStreamEndsAfterItsData) {
  com::ComPtr<IStream> s;
  ASSERT_EQ(storage::CreateMemoryStream(s.Put()), S_OK);
  {
    // The archive works through this sink, so the sink is declared first and outlives it.
    archive::StreamSink sink(s.Get());
    CArchive ar(sink);
    ar << DWORD{7} << std::string(5000, 'z');
    // Closing hands on what the archive still holds in its buffer. It has to happen before the
    // tail is written, or the tail would not follow the archive's data.
    ar.Close();
  }
  ULONG n = 0;
  ASSERT_EQ(s->Write("tail", 4, &n), S_OK);
  s->Seek(0, STREAM_SEEK_SET, nullptr);
  archive::StreamSource source(s.Get());
  CArchive ar(source);
  DWORD value = 0;
  std::string text;
  // Values carry no names in the archive, so they are read in the order they were written.
  ar >> value >> text;
  // An archive reads ahead in blocks, so the stream may stand beyond the last value. Closing sets
  // it back to the end of the archive's own data, which is where the read of the tail has to
  // begin.
  ar.Close();
  EXPECT_EQ(value, 7u);
  EXPECT_EQ(text.size(), 5000u);
  char tail[4] = {};
  ASSERT_EQ(s->Read(tail, 4, &n), S_OK);
  EXPECT_EQ(std::string(tail, 4), "tail") << "the archive gave back what it read ahead";
}
