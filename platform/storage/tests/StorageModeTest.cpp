// Element names and the create/open mode bits, with the failures they give.
#include "platform/com/TaskMemory.h"
#include "platform/storage/MemoryStream.h"
#include "platform/storage/StorageApi.h"
#include "platform/storage/tests/StorageTestTools.h"

#include <gtest/gtest.h>

#include <functional>

using namespace storagetest;

namespace {

// The stream pointer is local, so the returned root has to keep the stream alive by itself. The
// checks are EXPECT because the ASSERT macros do not compile in a function that returns a value.
com::ComPtr<IStorage> NewMemoryRoot() {
  com::ComPtr<IStream> stream;
  EXPECT_EQ(storage::CreateMemoryStream(stream.Put()), S_OK);
  com::ComPtr<IStorage> root;
  EXPECT_EQ(storage::StgCreateDocfileOnStream(stream.Get(), kCreate, root.Put()), S_OK);
  return root;
}

} // namespace

// Each row is one call on a fresh tree with the stream S, the storage D and the stream X inside D.
// Some rows write the names as "s" and "d", which must still find them.
TEST(StorageModes, FailuresAsOnWindows) {
  struct Case {
    const char* what;
    // When set, S is already open for writing through another pointer during the call, so the row
    // tests a conflict over an open element.
    bool holdStreamOpen;
    std::function<HRESULT(IStorage* root)> call;
    HRESULT expected;
  };
  // Declared outside the rows because the lambdas capture them by reference and store their
  // results in them.
  com::ComPtr<IStream> s;
  com::ComPtr<IStorage> d;
  const Case cases[] = {
      {"create an existing stream without STGM_CREATE", false,
       [&](IStorage* r) { return r->CreateStream(L"S", kOpenWrite, 0, 0, s.Put()); },
       STG_E_FILEALREADYEXISTS},
      {"replace a stream that is open", true,
       [&](IStorage* r) { return r->CreateStream(L"s", kCreate, 0, 0, s.Put()); },
       STG_E_ACCESSDENIED},
      {"open a missing stream", false,
       [&](IStorage* r) { return r->OpenStream(L"Missing", nullptr, kOpenRead, 0, s.Put()); },
       STG_E_FILENOTFOUND},
      {"open a storage as a stream", false,
       [&](IStorage* r) { return r->OpenStream(L"D", nullptr, kOpenRead, 0, s.Put()); },
       STG_E_FILENOTFOUND},
      {"open a stream that is open", true,
       [&](IStorage* r) { return r->OpenStream(L"S", nullptr, kOpenRead, 0, s.Put()); },
       STG_E_ACCESSDENIED},
      {"open without exclusive sharing", false,
       [&](IStorage* r) {
         // Elements have to be opened with exclusive sharing. Denying only writers is refused as
         // an invalid flag, even for reading.
         return r->OpenStream(L"S", nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, 0, s.Put());
       },
       STG_E_INVALIDFLAG},
      {"create a storage where a stream is open", true,
       [&](IStorage* r) { return r->CreateStorage(L"S", kCreate, 0, 0, d.Put()); },
       STG_E_ACCESSDENIED},
      {"create an existing storage without STGM_CREATE", false,
       [&](IStorage* r) { return r->CreateStorage(L"D", kOpenWrite, 0, 0, d.Put()); },
       STG_E_FILEALREADYEXISTS},
      {"create a stream below a read-only storage", false,
       [&](IStorage* r) {
         HRESULT hr = r->OpenStorage(L"D", nullptr, kOpenRead, nullptr, 0, d.Put());
         // D itself opens without trouble; the refusal comes from creating something below a
         // storage opened for reading.
         return SUCCEEDED(hr) ? d->CreateStream(L"New", kCreate, 0, 0, s.Put()) : hr;
       },
       STG_E_ACCESSDENIED},
      {"open for writing below a read-only storage", false,
       [&](IStorage* r) {
         HRESULT hr = r->OpenStorage(L"D", nullptr, kOpenRead, nullptr, 0, d.Put());
         // X does exist in D, so the expected code can only come from the access mode and not from
         // a name that was not found.
         return SUCCEEDED(hr) ? d->OpenStream(L"X", nullptr, kOpenWrite, 0, s.Put()) : hr;
       },
       STG_E_ACCESSDENIED},
      {"write a read-only stream", false,
       [&](IStorage* r) {
         HRESULT hr = r->OpenStream(L"S", nullptr, kOpenRead, 0, s.Put());
         ULONG written = 0;
         // Opening for reading succeeds, and it is the write that is refused. If the open failed,
         // its own code would be returned and the row would not match.
         return SUCCEEDED(hr) ? s->Write("x", 1, &written) : hr;
       },
       STG_E_ACCESSDENIED},
      {"destroy an open stream", true, [&](IStorage* r) { return r->DestroyElement(L"S"); },
       STG_E_ACCESSDENIED},
      {"destroy a missing element", false,
       [&](IStorage* r) { return r->DestroyElement(L"Missing"); }, STG_E_FILENOTFOUND},
      {"rename onto an existing name", false,
       [&](IStorage* r) { return r->RenameElement(L"S", L"d"); }, STG_E_ACCESSDENIED},
      {"rename a missing element", false,
       [&](IStorage* r) { return r->RenameElement(L"Missing", L"New"); }, STG_E_FILENOTFOUND},
      {"open with STGM_CREATE", false,
       [&](IStorage* r) { return r->OpenStream(L"S", nullptr, kCreate, 0, s.Put()); },
       STG_E_INVALIDFLAG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new root for every row, since a call that wrongly succeeded could change the tree for the
    // rows after it.
    com::ComPtr<IStorage> root = NewMemoryRoot();
    AddStream(root.Get(), L"S", {1, 2, 3});
    com::ComPtr<IStorage> dir;
    ASSERT_EQ(root->CreateStorage(L"D", kCreate, 0, 0, dir.Put()), S_OK);
    AddStream(dir.Get(), L"X", {4});
    // Closes D before the call, so that rows which open or replace it do not meet a storage that
    // is still open.
    dir = nullptr;
    com::ComPtr<IStream> held;
    if (c.holdStreamOpen) {
      ASSERT_EQ(root->OpenStream(L"S", nullptr, kOpenWrite, 0, held.Put()), S_OK);
    }
    EXPECT_EQ(c.call(root.Get()), c.expected);
    // Both variables are shared by all rows. Releasing them here keeps an element opened in one
    // row from staying open into the next.
    s = nullptr;
    d = nullptr;
  }
}

TEST(StorageModes, NamesAreCheckedAndComparedWithoutCase) {
  com::ComPtr<IStorage> root = NewMemoryRoot();
  struct Case {
    const wchar_t* name;
    HRESULT expected;
  };
  // The length limit is 31 characters, with one row on each side of it. A leading control
  // character is allowed, while slash, backslash, colon and exclamation mark are not.
  const Case cases[] = {
      {L"", STG_E_INVALIDNAME},
      {L"a/b", STG_E_INVALIDNAME},
      {L"a\\b", STG_E_INVALIDNAME},
      {L"a:b", STG_E_INVALIDNAME},
      {L"a!b", STG_E_INVALIDNAME},
      {L"0123456789012345678901234567890", S_OK},              // 31 characters
      {L"01234567890123456789012345678901", STG_E_INVALIDNAME}, // 32 characters
      {L"\x05SummaryInformation", S_OK},
      {nullptr, STG_E_INVALIDPOINTER},
  };
  for (const Case& c : cases) {
    // The trace shows the length of the name and not its text. A null name has no length to
    // measure and gets its own label.
    SCOPED_TRACE(c.name ? std::to_string(std::wcslen(c.name)) : "null");
    com::ComPtr<IStream> s;
    EXPECT_EQ(root->CreateStream(c.name, kCreate, 0, 0, s.Put()), c.expected);
    // The stream has to be closed before a storage is created under the same name. An open one
    // would give STG_E_ACCESSDENIED, whereas a closed one is replaced because kCreate is passed.
    s = nullptr;
    com::ComPtr<IStorage> d;
    EXPECT_EQ(root->CreateStorage(c.name, kCreate, 0, 0, d.Put()), c.expected)
        << "storage names follow the same rules";
  }

  AddStream(root.Get(), L"Song", {7});
  com::ComPtr<IStream> s;
  EXPECT_EQ(root->OpenStream(L"SONG", nullptr, kOpenRead, 0, s.Put()), S_OK);
  STATSTG stat;
  ASSERT_EQ(s->Stat(&stat, STATFLAG_DEFAULT), S_OK);
  EXPECT_STREQ(stat.pwcsName, L"Song") << "the name keeps the case it was created with";
  // The name came from Stat with STATFLAG_DEFAULT and belongs to the caller.
  CoTaskMemFree(stat.pwcsName);
  s = nullptr;
  // kOpenWrite does not include STGM_CREATE, so a name that differs only in case counts as
  // existing and is not replaced.
  EXPECT_EQ(root->CreateStream(L"sOnG", kOpenWrite, 0, 0, s.Put()), STG_E_FILEALREADYEXISTS);
  EXPECT_EQ(root->RenameElement(L"song", L"Tune"), S_OK);
  // Finds the stream by its new name in yet another case; the rename above had also matched "song"
  // to "Song".
  EXPECT_EQ(root->OpenStream(L"TUNE", nullptr, kOpenRead, 0, s.Put()), S_OK);
}
