// Content data files: whole reads, writes that replace a file in one step, the error codes,
// and one call at a time per store object.
#include "content/store/DataFiles.h"
#include "content/store/FileErrors.h"
#include "content/store/StoreCodes.h"
#include "content/store/tests/StoreFixture.h"
#include "content/store/tests/TestPackage.h"
#include "platform/com/tests/StreamStub.h"
#include "platform/storage/MemoryStream.h"
#include "platform/storage/core/DiskWrites.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace store {
namespace {

using testing::ReadBytes;
using testing::Wide;
using testing::WriteBytes;

/// A stream of `size` bytes of 'x' that calls `onRead` before each read.
class ScriptedStream final : public com::testing::StreamStub {
 public:
  // `onRead` may be empty, in which case reads go straight through. The hook is kept for the
  // stream's life, so what it captures by reference must outlive the stream.
  ScriptedStream(ULONGLONG size, std::function<void()> onRead) : m_size(size), m_onRead(std::move(onRead)) {}
  HRESULT Read(void* buffer, ULONG cb, ULONG* read) override {
    // The hook runs before any byte is handed out or the position moves, so a hook that blocks
    // holds the caller inside the read with that piece still undelivered.
    if (m_onRead) m_onRead();
    // A read past the last byte gives 0 bytes with S_OK, which is how the copy sees the end. With
    // a size of 262144 and the position at 196608, a request for 65536 gets 65536 and the next one
    // gets 0.
    const ULONG n = static_cast<ULONG>(std::min<ULONGLONG>(cb, m_size - m_position));
    std::memset(buffer, 'x', n);
    m_position += n;
    if (read) *read = n;
    return S_OK;
  }
  // `move` is taken as an offset from the start and `origin` is not looked at, so this stream
  // serves callers that go back to the beginning, not ones that seek from the end.
  HRESULT Seek(LONGLONG move, DWORD origin, ULONGLONG* position) override {
    m_position = static_cast<ULONGLONG>(move);
    if (position) *position = m_position;
    return S_OK;
  }
  HRESULT Commit(DWORD) override { return S_OK; }
  HRESULT Revert() override { return S_OK; }
  HRESULT Stat(STATSTG* stat, DWORD) override {
    *stat = STATSTG{};
    // Only the size is filled in. The name stays null whatever flag is passed, so the caller has
    // nothing to free.
    stat->cbSize = m_size;
    return S_OK;
  }

 private:
  ULONGLONG m_size;
  ULONGLONG m_position = 0;
  std::function<void()> m_onRead;
};

// The check is an EXPECT because an ASSERT cannot return from a function that gives back a value.
// Callers pass `StreamOf(...).Get()` directly: the temporary pointer holds its reference until the
// end of the full expression, thus for the whole call.
com::ComPtr<IStream> StreamOf(const std::string& bytes) {
  com::ComPtr<IStream> stream;
  EXPECT_EQ(storage::CreateMemoryStream({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()},
                                        stream.Put()),
            S_OK);
  return stream;
}

class DataFiles : public testing::StoreFixture {
 protected:
  /// Everything in the scratch folder but the temporary and settings folders.
  std::vector<std::string> FolderNames() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path())) {
      const std::string name = entry.path().filename().string();
      // The prefix alone decides what is left out. A file left behind under any other name
      // therefore shows up and breaks the exact comparisons, and a test must not give its own
      // files this prefix.
      if (!name.starts_with("zolm-")) names.push_back(name);
    }
    // A directory iterator gives no fixed order, so the names are sorted to compare equal to a
    // sorted list.
    std::sort(names.begin(), names.end());
    return names;
  }
};

// The tables part in two rows. A full disk has its own code only from FileErrorCode, an existing
// file only from CreateFileErrorCode, and each gives E_UNEXPECTED for the other's case. EIO stands
// for the errors that neither one names.
TEST(FileErrors, MapsErrnoToTheTwoTables) {
  const struct {
    int error;
    HRESULT file, create;
  } cases[] = {
      {ENOENT, STG_E_FILENOTFOUND, STG_E_FILENOTFOUND},
      {ENOTDIR, STG_E_FILENOTFOUND, STG_E_FILENOTFOUND},
      {EMFILE, kTooManyOpenFiles, kTooManyOpenFiles},
      {ENFILE, kTooManyOpenFiles, kTooManyOpenFiles},
      {EACCES, STG_E_ACCESSDENIED, STG_E_ACCESSDENIED},
      {EROFS, STG_E_ACCESSDENIED, STG_E_ACCESSDENIED},
      {ENOSPC, STG_E_MEDIUMFULL, E_UNEXPECTED},
      {EEXIST, E_UNEXPECTED, STG_E_FILEALREADYEXISTS},
      {EIO, E_UNEXPECTED, E_UNEXPECTED},
  };
  for (const auto& c : cases) {
    // Every row fails on the same source lines, so the trace adds the errno that tells them apart.
    SCOPED_TRACE(c.error);
    EXPECT_EQ(FileErrorCode(c.error), c.file);
    EXPECT_EQ(CreateFileErrorCode(c.error), c.create);
  }
}

TEST_F(DataFiles, ReadGivesTheWholeFileAtPositionZero) {
  const std::string path = PathOf("catalog.xml");
  WriteBytes(path, "<Catalog/>\n");
  com::ComPtr<IStream> stream;
  ASSERT_EQ(m_store->ReadDataFile(Wide(path).c_str(), stream.Put()), S_OK);
  STATSTG stat{};
  ASSERT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
  // Ten characters of markup and the line end make 11 bytes, so the line end must come through
  // unchanged.
  EXPECT_EQ(stat.cbSize, 11u);
  // There is no seek before this read: a stream handed out at any position but zero would lose its
  // first bytes here.
  EXPECT_EQ(testing::ReadToEnd(stream.Get()), "<Catalog/>\n");
  EXPECT_EQ(ReadBytes(path), "<Catalog/>\n");
}

// A missing file gives E_UNEXPECTED on this path, although FileErrorCode maps ENOENT to
// STG_E_FILENOTFOUND. An empty file counts as a failure too, not as an empty stream.
TEST_F(DataFiles, ReadFailuresHandOutNoStream) {
  WriteBytes(PathOf("empty.xml"), "");
  std::filesystem::create_directory(PathOf("folder"));
  const struct {
    std::string path;
    HRESULT expected;
  } cases[] = {
      {PathOf("missing.xml"), E_UNEXPECTED},
      {PathOf("empty.xml"), E_UNEXPECTED},
      {PathOf("folder"), E_UNEXPECTED},
      {"", STG_E_INVALIDNAME},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // The pointer starts out non-null and is never followed, so finding null afterwards proves
    // that the failing call cleared it.
    IStream* stream = reinterpret_cast<IStream*>(0x1);
    EXPECT_EQ(m_store->ReadDataFile(Wide(c.path).c_str(), &stream), c.expected);
    // For the empty path only the code is checked; what happens to the output pointer there is
    // left open.
    if (!c.path.empty()) {
      EXPECT_EQ(stream, nullptr);
    }
  }
  // The file is empty as well, which alone would give E_UNEXPECTED, so this also fixes that the
  // null output pointer decides the code.
  EXPECT_EQ(ReadFileToStream(PathOf("empty.xml"), nullptr), STG_E_INVALIDPOINTER);
}

TEST_F(DataFiles, WriteReplacesOrRefusesAndLeavesNoTemporaryFile) {
  const std::string path = PathOf("list.xml");
  WriteBytes(path, "old");
  // The refusal must come without touching the target, which is why its bytes are read back before
  // the same write is repeated with overwriting allowed.
  EXPECT_EQ(m_store->WriteDataFile(Wide(path).c_str(), StreamOf("new bytes").Get(), FALSE),
            STG_E_FILEALREADYEXISTS);
  EXPECT_EQ(ReadBytes(path), "old");
  EXPECT_EQ(m_store->WriteDataFile(Wide(path).c_str(), StreamOf("new bytes").Get(), TRUE), S_OK);
  EXPECT_EQ(ReadBytes(path), "new bytes");
  EXPECT_EQ(m_store->WriteDataFile(Wide(PathOf("fresh.xml")).c_str(), StreamOf("fresh").Get(), FALSE), S_OK);
  EXPECT_EQ(ReadBytes(PathOf("fresh.xml")), "fresh");
  // The exact list covers all three writes, the refused one included: a temporary file left by any
  // of them would be a third name.
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{"fresh.xml", "list.xml"}));
}

TEST_F(DataFiles, WriteStartsAtTheStreamsBeginningWhateverItsPosition) {
  com::ComPtr<IStream> stream = StreamOf("0123456789");
  // The position is now 10, the end of the stream. A write that copied from the current position
  // would find nothing to copy.
  ASSERT_EQ(stream->Seek(0, STREAM_SEEK_END, nullptr), S_OK);
  ASSERT_EQ(m_store->WriteDataFile(Wide(PathOf("a.xml")).c_str(), stream.Get(), TRUE), S_OK);
  EXPECT_EQ(ReadBytes(PathOf("a.xml")), "0123456789");
}

TEST_F(DataFiles, EmptyStreamFailsAndLeavesTheTargetAsItWas) {
  const std::string path = PathOf("keep.xml");
  WriteBytes(path, "kept");
  com::ComPtr<IStream> empty;
  ASSERT_EQ(storage::CreateMemoryStream(empty.Put()), S_OK);
  // Overwriting is allowed, so the existing target cannot be the cause of the failure; only the
  // stream without bytes can.
  EXPECT_EQ(m_store->WriteDataFile(Wide(path).c_str(), empty.Get(), TRUE), E_UNEXPECTED);
  EXPECT_EQ(ReadBytes(path), "kept");
  // The same failure with no target beforehand must not create one, not even an empty file.
  EXPECT_EQ(m_store->WriteDataFile(Wide(PathOf("none.xml")).c_str(), empty.Get(), TRUE), E_UNEXPECTED);
  EXPECT_FALSE(std::filesystem::exists(PathOf("none.xml")));
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{"keep.xml"}));
}

TEST_F(DataFiles, WriteArgumentAndCreationFailures) {
  EXPECT_EQ(m_store->WriteDataFile(L"", StreamOf("x").Get(), TRUE), STG_E_INVALIDNAME);
  EXPECT_EQ(m_store->WriteDataFile(Wide(PathOf("a.xml")).c_str(), nullptr, TRUE), STG_E_INVALIDPOINTER);
  // The parent folders are not created on the way: the missing folder comes back as the code for a
  // file not found.
  EXPECT_EQ(m_store->WriteDataFile(Wide(PathOf("no/such/a.xml")).c_str(), StreamOf("x").Get(), TRUE),
            STG_E_FILENOTFOUND);
}

TEST_F(DataFiles, AWriterKilledMidWriteLeavesTheOldFileIntact) {
  const std::string path = PathOf("songs.xml");
  WriteBytes(path, "the old catalogue");
  // The pipe carries a single byte from the child to the parent, sent once the child is inside its
  // second read.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int reads = 0;
    // The second piece of a 1 MiB stream never comes: the child is killed while writing.
    com::ComPtr<IStream> stream(new ScriptedStream(1 << 20, [&] {
      // The first read passes and delivers its piece. The second one reports and then pauses for
      // good, so the signal arrives with part of the stream handed over and the rest outstanding.
      if (++reads == 2) {
        const char byte = 1;
        (void)!::write(ready[1], &byte, 1);
        ::pause();
      }
    }));
    // The child is meant to die inside this call. Should the call return, the `_exit` below ends
    // the child at once, so it does not go on to run the parent's remaining tests.
    WriteStreamToFile(path, stream.Get(), TRUE);
    ::_exit(0);
  }
  char byte = 0;
  // Waiting for the byte keeps the kill from landing before the write has begun, when an intact
  // old file would prove nothing.
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  // A child that ended by itself would have finished or failed its write, and the next check would
  // then say nothing about an interruption.
  EXPECT_TRUE(WIFSIGNALED(status));
  // SIGKILL runs no destructor or handler, so the old content can survive only if the new bytes
  // were never put into the target itself.
  EXPECT_EQ(ReadBytes(path), "the old catalogue");
}

TEST_F(DataFiles, TwoThreadsOnOneObjectNeverOverlap) {
  // Four steps of 64 KiB make a stream of 262144 bytes. With 5 ms slept in each read, one write
  // lasts about 20 ms, long enough for the other threads to run into it.
  constexpr int kChunks = 4;  // of the store's 64 KiB copy steps
  std::atomic<int> inside{0};
  std::atomic<int> most{0};
  // -1 means that no stream has been read yet; otherwise it is the id of the write that read last.
  std::atomic<int> running{-1};
  std::array<std::atomic<int>, 2> reads{};
  auto slowStream = [&](int id) {
    return com::ComPtr<IStream>(new ScriptedStream(kChunks * 64 * 1024, [&, id] {
      // `running` is set before `inside` is raised, so a thread that sees `inside` above zero also
      // finds a valid id here.
      running = id;
      ++reads[id];
      most = std::max(most.load(), ++inside);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      --inside;
    }));
  };
  std::atomic<bool> firstDone{false};
  bool readWaited = false;
  std::thread first([&] {
    m_store->WriteDataFile(Wide(PathOf("one.xml")).c_str(), slowStream(0).Get(), TRUE);
    // This releases the reader from its loop if the first write ends without the reader ever
    // having seen a read under way.
    firstDone = true;
  });
  std::thread second([&] {
    m_store->WriteDataFile(Wide(PathOf("two.xml")).c_str(), slowStream(1).Get(), TRUE);
  });
  std::thread reader([&] {
    while (inside.load() == 0 && !firstDone) std::this_thread::yield();
    // The id is noted before the store is called. It is still -1 only if the first write ended
    // without reading, and then there is nothing the read had to wait for.
    const int during = running.load();
    // The file is written past the store, so that only the ReadDataFile call has to wait its turn.
    WriteBytes(PathOf("three.xml"), "3");
    com::ComPtr<IStream> stream;
    m_store->ReadDataFile(Wide(PathOf("three.xml")).c_str(), stream.Put());
    // A read that began while a write ran comes back only after that write read its whole
    // stream (the other write may have begun since).
    readWaited = during < 0 || reads[during].load() >= kChunks;
  });
  first.join();
  second.join();
  reader.join();
  // Exactly 1 is needed: 2 would mean overlapping reads, and 0 that neither write ever read its
  // stream.
  EXPECT_EQ(most.load(), 1);
  EXPECT_TRUE(readWaited);
}

TEST_F(DataFiles, ABatchReplacesItsFilesOnlyWhenPublished) {
  com::ComPtr<IDataFileBatch> batch;
  // The batch is a second interface of the store object itself, not a separate object.
  ASSERT_EQ(m_store->QueryInterface(IID_IDataFileBatch, batch.PutVoid()), S_OK);
  WriteBytes(PathOf("a.xml"), "old a");
  // A disk that cannot flush, from before the files are written (they are written and flushed
  // while they wait): nothing replaced, everything still pending.
  storage::testing::FailSyncs(true);
  // The write is accepted although the disk cannot flush; that failure is reported by the
  // publication.
  ASSERT_EQ(batch->WritePendingDataFile(Wide(PathOf("a.xml")).c_str(), StreamOf("first a").Get()), S_OK);
  ASSERT_EQ(batch->WritePendingDataFile(Wide(PathOf("b.xml")).c_str(), StreamOf("new b").Get()), S_OK);
  ASSERT_EQ(batch->WritePendingDataFile(Wide(PathOf("a.xml")).c_str(), StreamOf("second a").Get()), S_OK);
  EXPECT_EQ(ReadBytes(PathOf("a.xml")), "old a") << "a pending file replaces nothing yet";
  EXPECT_FALSE(std::filesystem::exists(PathOf("b.xml")));
  // A target that cannot be created is refused at once and does not join the batch, or the later
  // publication could not succeed.
  EXPECT_EQ(batch->WritePendingDataFile(Wide(PathOf("no/such/c.xml")).c_str(), StreamOf("c").Get()),
            STG_E_FILENOTFOUND);
  EXPECT_EQ(batch->PublishDataFiles(), STG_E_WRITEFAULT);
  storage::testing::FailSyncs(false);
  EXPECT_EQ(ReadBytes(PathOf("a.xml")), "old a");
  EXPECT_FALSE(std::filesystem::exists(PathOf("b.xml")));

  // Nothing is handed over again: the batch kept its pending files through the failed publication.
  EXPECT_EQ(batch->PublishDataFiles(), S_OK);
  EXPECT_EQ(ReadBytes(PathOf("a.xml")), "second a") << "the later write of a path wins";
  EXPECT_EQ(ReadBytes(PathOf("b.xml")), "new b");
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{"a.xml", "b.xml"})) << "no temporary file left";
  EXPECT_EQ(batch->PublishDataFiles(), S_OK) << "an empty batch";
}

TEST_F(DataFiles, ABatchWhoseFilesCannotReachTheDiskAtThePublicationReplacesNothing) {
  com::ComPtr<IDataFileBatch> batch;
  ASSERT_EQ(m_store->QueryInterface(IID_IDataFileBatch, batch.PutVoid()), S_OK);
  WriteBytes(PathOf("a.xml"), "old a");
  // Written while the disk works, more files than the batch has writers; the disk fails once
  // they are written: no file may take its target's place unflushed.
  constexpr int kFiles = 12;
  for (int n = 0; n < kFiles; ++n) {
    // File 0 has an old version to replace and f1 to f11 are new, so the failure is checked
    // against both kinds of target.
    const std::string name = n == 0 ? "a.xml" : "f" + std::to_string(n) + ".xml";
    ASSERT_EQ(batch->WritePendingDataFile(Wide(PathOf(name)).c_str(), StreamOf("new " + name).Get()), S_OK);
  }
  storage::testing::FailSyncs(true);
  EXPECT_EQ(batch->PublishDataFiles(), STG_E_WRITEFAULT);
  storage::testing::FailSyncs(false);
  EXPECT_EQ(ReadBytes(PathOf("a.xml")), "old a");
  for (int n = 1; n < kFiles; ++n) EXPECT_FALSE(std::filesystem::exists(PathOf("f" + std::to_string(n) + ".xml")));

  EXPECT_EQ(batch->PublishDataFiles(), S_OK) << "the files failed are written and flushed again";
  EXPECT_EQ(ReadBytes(PathOf("a.xml")), "new a.xml");
  // f11.xml is the last of the twelve handed over, so its content shows that the retry got to the
  // end of the batch.
  EXPECT_EQ(ReadBytes(PathOf("f11.xml")), "new f11.xml");
  EXPECT_EQ(FolderNames().size(), static_cast<std::size_t>(kFiles)) << "no temporary file left";
}

TEST_F(DataFiles, ABatchOfManyFilesPutsEachInPlaceWithItsLastContent) {
  com::ComPtr<IDataFileBatch> batch;
  ASSERT_EQ(m_store->QueryInterface(IID_IDataFileBatch, batch.PutVoid()), S_OK);
  // More files than the batch has writers, each written twice, the second time after the
  // others, so that an earlier write may still be under way when a later one replaces it.
  constexpr int kFiles = 24;
  std::vector<std::string> names;
  for (const char* round : {"first", "last"}) {
    for (int n = 0; n < kFiles; ++n) {
      const std::string name = "f" + std::to_string(n) + ".xml";
      // The round is part of the content: f0.xml is given "firstf0.xml" and later "lastf0.xml", so
      // a stale write landing late would be seen.
      ASSERT_EQ(batch->WritePendingDataFile(Wide(PathOf(name)).c_str(), StreamOf(round + name).Get()), S_OK);
      // Names are collected in the round "first" only, since the second round repeats them.
      if (round[0] == 'f') names.push_back(name);
    }
  }
  ASSERT_EQ(batch->PublishDataFiles(), S_OK);
  for (const std::string& name : names) EXPECT_EQ(ReadBytes(PathOf(name)), "last" + name);
  // The names were gathered by number, but FolderNames sorts them as text, where f10.xml comes
  // before f2.xml.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(FolderNames(), names) << "no temporary file left";
}

TEST_F(DataFiles, ABatchMakesTheContentOfAFileWhenItWritesIt) {
  com::ComPtr<IDataFileBatch> batch;
  ASSERT_EQ(m_store->QueryInterface(IID_IDataFileBatch, batch.PutVoid()), S_OK);
  WriteBytes(PathOf("b.xml"), "old b");
  const auto makerOf = [](std::shared_ptr<const std::string> text, const std::atomic<bool>* failing = nullptr) {
    return [text = std::move(text), failing](std::vector<std::uint8_t>& bytes) -> HRESULT {
      // The maker throws instead of returning a code; the batch has to catch this and report it as
      // E_OUTOFMEMORY.
      if (failing != nullptr && failing->load()) throw std::bad_alloc();
      bytes.assign(text->begin(), text->end());
      return S_OK;
    };
  };
  // What the maker of a holds tells where it goes.
  const std::thread::id caller = std::this_thread::get_id();
  // -1 means not yet let go, 0 let go on the test's own thread, 1 on another one.
  std::atomic<int> letGoElsewhere{-1};
  // The deleter runs where the last reference is dropped, and so records the thread that destroyed
  // the last copy of the maker.
  std::shared_ptr<const std::string> madeA(new std::string("made a"), [&](const std::string* text) {
    letGoElsewhere = std::this_thread::get_id() != caller ? 1 : 0;
    delete text;
  });
  // Atomic because makers read it on the batch's writers while the test's thread changes it.
  std::atomic<bool> failing{true};
  // The text is moved in so that the test keeps no reference; otherwise the last one would be
  // dropped here, on the calling thread.
  ASSERT_EQ(batch->WritePendingDataFileMade(Wide(PathOf("a.xml")).c_str(), makerOf(std::move(madeA))), S_OK);
  ASSERT_EQ(batch->WritePendingDataFileMade(Wide(PathOf("b.xml")).c_str(),
                                            makerOf(std::make_shared<const std::string>("made b"), &failing)),
            S_OK);
  EXPECT_EQ(batch->WritePendingDataFileMade(Wide(PathOf("c.xml")).c_str(), nullptr), E_INVALIDARG);
  EXPECT_EQ(batch->WritePendingDataFileMade(Wide(PathOf("no/such/c.xml")).c_str(), makerOf(std::make_shared<const std::string>("c"))),
            STG_E_FILENOTFOUND);

  // A maker that fails on the writer and again at the publication: the files before it go in
  // place, it and its target wait as they were.
  EXPECT_EQ(batch->PublishDataFiles(), E_OUTOFMEMORY);
  EXPECT_EQ(ReadBytes(PathOf("a.xml")), "made a");
  EXPECT_EQ(letGoElsewhere.load(), 1) << "what a maker holds goes on the writer that made the content";
  EXPECT_EQ(ReadBytes(PathOf("b.xml")), "old b");

  failing = false;
  EXPECT_EQ(batch->PublishDataFiles(), S_OK) << "the publication makes the content again";
  EXPECT_EQ(ReadBytes(PathOf("b.xml")), "made b");
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{"a.xml", "b.xml"})) << "no temporary file left";
}

TEST_F(DataFiles, ABatchLetGoUnpublishedLeavesItsFilesAsTheyWere) {
  WriteBytes(PathOf("a.xml"), "old a");
  {
    // A store of its own is needed because the fixture's `m_store` outlives the block; here the
    // last references go at the closing brace with the file still pending.
    com::ComPtr<IPackageStore> other(com::MakeObject<CSecurityOb>().Get());
    com::ComPtr<IDataFileBatch> batch;
    ASSERT_EQ(other->QueryInterface(IID_IDataFileBatch, batch.PutVoid()), S_OK);
    ASSERT_EQ(batch->WritePendingDataFile(Wide(PathOf("a.xml")).c_str(), StreamOf("new a").Get()), S_OK);
  }
  EXPECT_EQ(ReadBytes(PathOf("a.xml")), "old a");
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{"a.xml"}));
}

} // namespace
} // namespace store
