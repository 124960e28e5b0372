// Plug-ins saved into a project's compound file and read back: the manager archives in
// "MasterPlugin" and "FilterPlugin-t", the states in their numbered streams, checked with an
// outside reader (python3-olefile).
#include "platform/com/tests/TestProcess.h"
#include "platform/registry/Registry.h"
#include "platform/storage/StorageApi.h"
#include "pluginhost/CPluginEnumrater.h"
#include "pluginhost/ManagerArchive.h"
#include "pluginhost/tests/PluginTestSupport.h"
#include "song/CVelmoDoc.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace pluginhost;
using namespace pluginhosttest;

namespace {

const char kProjectNative[] = "Software\\Corvane\\Zolm\\PluginsNative";
const char kProjectPlugins[] = "Software\\Corvane\\Zolm\\Plugins";
// A class id that no module registers, so creating the class must fail.
const char kGone[] = "{00000000-1111-2222-3333-0000000000FF}";

// Uses EXPECT because ASSERT can't be used in a function that returns a value. Callers pass the
// result as a temporary, so the stream is released at the end of their statement, before the
// storage is used again.
com::ComPtr<IStream> NewStream(IStorage* storage, const wchar_t* name) {
  com::ComPtr<IStream> stream;
  EXPECT_EQ(storage->CreateStream(name, STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0,
                                  0, stream.Put()),
            S_OK);
  return stream;
}

com::ComPtr<IStream> OldStream(IStorage* storage, const wchar_t* name) {
  com::ComPtr<IStream> stream;
  EXPECT_EQ(storage->OpenStream(name, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, stream.Put()),
            S_OK);
  return stream;
}

// Lets the test leave out the outside check on machines without the Python module.
bool HasOlefile() {
  return comtest::RunCommand("/usr/bin/python3 -c 'import olefile'").exitCode == 0;
}

} // namespace

// Runs in two halves. The first fills two managers, saves them and closes everything; the second
// changes the registry listing, opens the file with a new document and checks what comes back.
TEST(PluginProject, StatesAndListsReconnectFromACompoundFile) {
  PluginHome home;
  ASSERT_TRUE(home.Registered());
  // Declared ahead of both documents, so it is in place when they are created and outlives them.
  ScopedManagerFactory factory;
  FakeApplication app;
  home.ListPlugin(kProjectPlugins, ClsidText(kClsidFullPlugin), 18, 0);
  home.ListPlugin(kProjectPlugins, ClsidText(kClsidReferencePlugin), 18, 0);
  app.enumerator = std::make_unique<CPluginEnumrater>();
  const std::string path = home.Home().PathOf("project.cws");
  // Widens the path byte by byte, which is right for ASCII paths.
  const std::wstring widePath(path.begin(), path.end());
  const std::string state = "hello state";
  // Declared outside the block because the second half compares the reloaded entry with it.
  DWORD referenceIndex = 0;
  {
    RecordingSongServices services;
    song::CVelmoDoc doc(&services);
    CPluginManager& master = *doc.PluginManager();
    CPluginManager& trackManager = *doc.GetMasterTrack()->PluginManager();
    CPluginTable* full =
        master.Plugins().GetAt(master.OpenPluginByClsid(ClsidText(kClsidFullPlugin), true, false));
    Control(*full)->SetState(reinterpret_cast<const BYTE*>(state.data()),
                             static_cast<DWORD>(state.size()));
    // The frame files placements by window number, so the plug-in had to be opened with a window
    // first. The same values are expected back after loading.
    app.frame.placements[full->Window()] = {44, 0, 1, 0, 0, 0, 0, 5, 6, 7, 8};
    POSITION reference = master.OpenPluginByClsid(ClsidText(kClsidReferencePlugin), false, false);
    referenceIndex = master.Plugins().GetAt(reference)->ListIndex();
    // Builds a third entry whose class can't be created, by swapping the class id in an otherwise
    // ordinary entry. It has no plug-in connected, and release() hands its ownership to the list.
    auto gone = MakeEntry(kClsidFullPlugin);
    PluginTableInfo info = gone->Info();
    info.clsid = kGone;
    gone->SetInfo(info);
    master.Plugins().AddTail(gone.release());
    ASSERT_NE(trackManager.OpenPluginByClsid(ClsidText(kClsidReferencePlugin), false, false),
              nullptr);

    com::ComPtr<IStorage> file;
    ASSERT_EQ(StgCreateDocfile(widePath.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE,
                               0, file.Put()),
              S_OK);
    ASSERT_TRUE(StoreManager(master, NewStream(file.Get(), L"MasterPlugin").Get()));
    // The entry without a plug-in doesn't count as a failure; its stream MasterPlugin-2 is
    // expected below with size 0.
    EXPECT_EQ(master.SaveStates(file.Get(), L"MasterPlugin"), 0);
    // The archive takes the given name and each state adds a dash and the entry's place, so this
    // manager's first state is in FilterPlugin-0-0.
    ASSERT_TRUE(StoreManager(trackManager, NewStream(file.Get(), L"FilterPlugin-0").Get()));
    EXPECT_EQ(trackManager.SaveStates(file.Get(), L"FilterPlugin-0"), 0);
    // The commit and the end of the block release the file, which both the Python reader and the
    // exclusive reopening further down need.
    ASSERT_EQ(file->Commit(STGC_DEFAULT), S_OK);
  }

  if (HasOlefile()) {
    // Prints every stream as path=size on one line, which the checks below search for pieces of
    // text.
    const comtest::CommandResult listing = comtest::RunCommand(
        "/usr/bin/python3 -c \"import olefile,sys; o=olefile.OleFileIO(sys.argv[1]); "
        "print(' '.join(sorted('/'.join(e)+'='+str(o.get_size('/'.join(e))) "
        "for e in o.listdir())))\" '" + path + "'");
    ASSERT_EQ(listing.exitCode, 0) << listing.output;
    // The plug-in wrote 11 bytes and reported 16 more as its maximum: the slack is kept.
    EXPECT_NE(listing.output.find("MasterPlugin-0=27"), std::string::npos) << listing.output;
    // The equals sign belongs to the names searched for: without it "MasterPlugin" would also be
    // found in "MasterPlugin-1".
    for (const char* name : {"MasterPlugin=", "MasterPlugin-1=", "MasterPlugin-2=0",
                             "FilterPlugin-0=", "FilterPlugin-0-0="})
      EXPECT_NE(listing.output.find(name), std::string::npos) << name << " in " << listing.output;
  } else {
    GTEST_LOG_(INFO) << "python3-olefile missing: the compound file is not checked outside";
  }

  // Read back with the reference plug-in no longer listed and another one listed first.
  registry::DeleteTree(HKEY_LOCAL_MACHINE,
                       std::string(kProjectPlugins) + "\\" + ClsidText(kClsidReferencePlugin));
  // Listed under the other key, this class comes ahead of the full plug-in and shifts its index.
  // Just the listing of the reference plug-in was deleted, not its registration, so the class can
  // still be created.
  home.ListPlugin(kProjectNative, ClsidText(kClsidPlainPlugin), 18, 0);
  // The listing has changed, so a new enumerator has to be built before the managers reconnect.
  app.enumerator = std::make_unique<CPluginEnumrater>();
  app.frame.calls.clear();
  RecordingSongServices services;
  song::CVelmoDoc doc(&services);
  CPluginManager& master = *doc.PluginManager();
  com::ComPtr<IStorage> file;
  ASSERT_EQ(StgOpenStorage(widePath.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr,
                           0, file.Put()),
            S_OK);
  // The order of the steps counts: the archive creates the entries, LoadStates gives them their
  // state blocks, ReconnectAll creates the plug-ins and hands the blocks over, and ReopenWindows
  // needs the connected plug-ins.
  ASSERT_TRUE(LoadManager(master, OldStream(file.Get(), L"MasterPlugin").Get()));
  ASSERT_EQ(master.Plugins().GetCount(), 3);
  EXPECT_EQ(master.LoadStates(file.Get(), L"MasterPlugin"), 0);
  master.SetDocument(&doc);
  // The result counts the entries that were dropped, here the one with the unknown class id.
  EXPECT_EQ(master.ReconnectAll(), 1);
  ASSERT_EQ(master.Plugins().GetCount(), 2) << "the class that cannot be created is dropped";
  // Of the two remaining entries, the full plug-in alone was saved with a window.
  EXPECT_EQ(master.ReopenWindows(), 1);

  // GetNext returns the entry and moves the position on, so the two calls yield the survivors in
  // their stored order.
  POSITION p = master.Plugins().GetHeadPosition();
  CPluginTable* full = master.Plugins().GetNext(p);
  CPluginTable* reference = master.Plugins().GetNext(p);
  EXPECT_EQ(full->ListIndex(), 1u) << "the enumerator's index now";
  EXPECT_EQ(reference->ListIndex(), referenceIndex) << "not listed: the stored index stays";
  BYTE bytes[64] = {};
  // Goes in as the capacity of the buffer and comes back as the number of bytes: 11 written plus
  // 16 of slack makes 27.
  DWORD size = sizeof bytes;
  Control(*full)->GetState(bytes, &size);
  ASSERT_EQ(size, state.size() + 16) << "the plug-in receives the whole stored block";
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), state.size()), state);
  // The slack behind the text must come back as zeros.
  for (DWORD i = static_cast<DWORD>(state.size()); i < size; ++i) EXPECT_EQ(bytes[i], 0) << i;
  // "show" has to come before "place": the placement is applied to a window that must already
  // exist.
  EXPECT_EQ(app.frame.calls, (std::vector<std::string>{"show " + ClsidText(kClsidFullPlugin),
                                                       "place " + ClsidText(kClsidFullPlugin)}));
  // The frame kept counting, so this window has a new number. The values found under it were
  // restored from the file and are not left over from the first half.
  EXPECT_EQ(app.frame.placements[full->Window()], (WindowPlacement{44, 0, 1, 0, 0, 0, 0, 5, 6, 7, 8}));

  CPluginManager& trackManager = *doc.GetMasterTrack()->PluginManager();
  ASSERT_TRUE(LoadManager(trackManager, OldStream(file.Get(), L"FilterPlugin-0").Get()));
  trackManager.LoadStates(file.Get(), L"FilterPlugin-0");
  trackManager.ReconnectAll();
  // The reference plug-in is no longer listed, yet it is reconnected from its stored entry.
  EXPECT_EQ(trackManager.Plugins().GetCount(), 1);
}

// Saves from one manager and loads into a second one, each with its own mixer instance, so
// whatever the second one holds came through the storage.
TEST(PluginProject, ParametersAndMixerStateTravelWithTheExchangeStorage) {
  PluginHome home;
  ASSERT_TRUE(home.Registered());
  FakeApplication app;
  home.ListPlugin(kProjectPlugins, ClsidText(kClsidMixer), 322, 0x80000002);
  app.enumerator = std::make_unique<CPluginEnumrater>();
  RecordingSongServices services;
  song::CVelmoDoc doc(&services);
  com::ComPtr<IStorage> file;
  // A null name asks for a temporary compound file, so the test needs no path.
  ASSERT_EQ(StgCreateDocfile(nullptr, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                             file.Put()),
            S_OK);
  CPluginManager manager(&doc, 0);
  EXPECT_EQ(manager.SaveMixerState(file.Get()), E_FAIL) << "no mixer plug-in yet";
  CPluginTable* mixer =
      manager.Plugins().GetAt(manager.OpenPluginByClsid(ClsidText(kClsidMixer), false, false));
  const BYTE state[] = {1, 2, 3};
  Control(*mixer)->SetState(state, 3);
  VARIANT value{};
  value.vt = VT_I4;
  value.lVal = 42;
  manager.ProjectParameters().SetValue({MPPARAM_PROJECT_VALUE, value});
  // Without the flag the call still reports success, so the missing stream is what shows that it
  // wrote nothing.
  EXPECT_EQ(manager.SaveToStorage(file.Get(), false), S_OK);
  com::ComPtr<IStream> absent;
  EXPECT_TRUE(FAILED(file->OpenStream(L"NerbParams", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE,
                                      0, absent.Put())))
      << "nothing is written without the flag";
  ASSERT_EQ(manager.SaveToStorage(file.Get(), true), S_OK);

  CPluginManager other(&doc, 0);
  // Opened before loading, because the stored mixer state is to be handed to a mixer that is
  // already connected.
  CPluginTable* otherMixer =
      other.Plugins().GetAt(other.OpenPluginByClsid(ClsidText(kClsidMixer), false, false));
  ASSERT_EQ(other.LoadFromStorage(file.Get()), S_OK);
  // The record goes in with just its id filled; Lookup supplies the value.
  ParameterRecord record{MPPARAM_PROJECT_VALUE, {}};
  ASSERT_EQ(other.ProjectParameters().Lookup(record), S_OK);
  EXPECT_EQ(record.value.lVal, 42);
  BYTE loaded[32] = {};
  DWORD size = sizeof loaded;
  Control(*otherMixer)->GetState(loaded, &size);
  // 3 bytes of state plus the 16 bytes of slack that the test plug-in adds to its reported
  // maximum, 19 in all.
  EXPECT_EQ(size, 3u + 16u) << "handed to the mixer at once";
  EXPECT_EQ(loaded[2], 3);
}
