// The store's files: first load, import of the older single file, the move of the package
// tree, index rebuilds, flushing and its failures, and a second process reading them.
#include "content/catalog/HashGuidText.h"
#include "content/catalog/IndexFiles.h"
#include "content/catalog/tests/CatalogFixture.h"
#include "platform/storage/core/DiskWrites.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace catalog::testing {
namespace {

namespace fs = std::filesystem;

// The helpers read the files from disk instead of asking the store, so a check sees what was
// really written and not what the store holds in memory.
class StoreFilesTest : public CatalogFixture {
public:
  /// The number of element children of the root of the store file `name`.
  int RootChildren(const std::string& name) const {
    // The document owns its nodes and has to stay alive while the root is used.
    const auto document = schema::XmlDocument::Parse(Read(name), name);
    xmlNodePtr root = xmlDocGetRootElement(document->Get());
    // Counts elements only, so white space between them does not matter. -1 for a missing root
    // cannot be mistaken for an empty list.
    return root ? static_cast<int>(xmlChildElementCount(root)) : -1;
  }
  std::string RootName(const std::string& name) const {
    const auto document = schema::XmlDocument::Parse(Read(name), name);
    xmlNodePtr root = xmlDocGetRootElement(document->Get());
    return root ? reinterpret_cast<const char*>(root->name) : "";
  }
  struct Indexes {
    StringMap idToGuid, guidToId, idToTime;
    LookupMap hashToFile;
  };
  // Reads all three index files. The targets must follow the order in the file:
  // PackageCatalog.index holds ID to GUID first, then GUID to ID, while the times have a file of
  // their own.
  Indexes ReadIndexes() const {
    Indexes indexes;
    std::vector<std::uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(ReadIndexFile(FileOf("PackageCatalog.index"), bytes, error)) << error;
    StringMap* const ids[] = {&indexes.idToGuid, &indexes.guidToId};
    EXPECT_EQ(DecodeStringMaps(bytes, ids), "");
    EXPECT_TRUE(ReadIndexFile(FileOf("PackageCatalogModtime.index"), bytes, error)) << error;
    StringMap* const times[] = {&indexes.idToTime};
    EXPECT_EQ(DecodeStringMaps(bytes, times), "");
    EXPECT_TRUE(ReadIndexFile(FileOf("PackageCatalogLookup.index"), bytes, error)) << error;
    EXPECT_EQ(DecodeLookupMap(bytes, indexes.hashToFile), "");
    return indexes;
  }
  static ULONG Count(IListreader& store) {
    ULONG count = 0;
    EXPECT_EQ(store.PackageCount(&count), S_OK);
    return count;
  }
};

// Builds the older single-file form, with package i having the GUID GuidOf(i) and the ID "P" plus
// i, and one summary per package. Its root has five children, which the import has to spread over
// the main, tree and pair files.
std::string OldCatalog(int packages) {
  std::string list;
  std::string summaries;
  for (int i = 1; i <= packages; ++i) {
    list += PackageXml(GuidOf(i), "P" + std::to_string(i));
    summaries += SummaryXml(GuidOf(i));
  }
  return CatalogXml("<Nerb:ComponentList/><Nerb:PackageList>" + list +
                    "</Nerb:PackageList><Nerb:PackageSummaryList>" + summaries +
                    "</Nerb:PackageSummaryList><Nerb:PackageTree><Nerb:Title>Old tree</Nerb:Title>"
                    "</Nerb:PackageTree><Nerb:PermittedDomainList/>");
}

TEST_F(StoreFilesTest, OldCatalogOfSeventyPackagesImportsIntoTwoPairs) {
  Write("PackageCatalog.xml", OldCatalog(70));
  {
    com::ComPtr<IListreader> store = Open();
    EXPECT_EQ(Count(*store), 70u);
    // Starts at the opposite of the expected value, so a call that leaves it untouched fails the
    // check.
    LONG dirty = 1;
    EXPECT_EQ(store->IsDirty(&dirty), S_OK);
    EXPECT_EQ(dirty, 0) << "the import is flushed at once";
  }
  // A pair of files takes 64 packages, so 70 split into 64 and 6, and the summaries split the same
  // way as their packages.
  EXPECT_EQ(RootChildren("PackageCatalogPk1.xml"), 64);
  EXPECT_EQ(RootChildren("PackageCatalogPk2.xml"), 6);
  EXPECT_EQ(RootChildren("PackageCatalogSu1.xml"), 64);
  EXPECT_EQ(RootChildren("PackageCatalogSu2.xml"), 6);
  EXPECT_FALSE(Exists("PackageCatalogPk3.xml"));
  EXPECT_EQ(RootName("PackageCatalogSu2.xml"), "PackageSummaryList");
  // Of the five lists in the old root, the packages and summaries went to the pair files and the
  // tree to its own file.
  EXPECT_EQ(RootChildren("PackageCatalogMain.xml"), 2) << "component and domain lists";
  EXPECT_NE(Read("PackageCatalogTree.xml").find("Old tree"), std::string::npos);
  EXPECT_EQ(Read("PackageCatalogMain.xml").find("PackageTree"), std::string::npos);
  EXPECT_TRUE(Exists("PackageCatalog.xml")) << "the old file stays";
  const Indexes indexes = ReadIndexes();
  EXPECT_EQ(indexes.idToGuid.size(), 70u);
  EXPECT_EQ(indexes.guidToId.size(), 70u);
  // The map is keyed by hash, so 70 entries also show that no two of these GUIDs share a hash.
  EXPECT_EQ(indexes.hashToFile.size(), 70u);

  // A second instance after the first let go loads the files, not the old catalogue.
  com::ComPtr<IListreader> store = Open();
  // The old file is still there; importing it on top of the new files must not change the count.
  EXPECT_EQ(Count(*store), 70u);
  com::ComPtr<IUnknown> summary;
  // Summary 70 lies in the second pair, so this reads past the first file.
  ASSERT_EQ(store->GetPackageSummaryNode(Bstr(GuidOf(70)), summary.Put()), S_OK);
  EXPECT_EQ(AttributeOf(summary.Get(), "GUID"), GuidOf(70));
}

TEST_F(StoreFilesTest, WithoutAnyFileTheStoreStartsEmptyWithTheInitialTree) {
  {
    com::ComPtr<IListreader> store = Open();
    EXPECT_EQ(Count(*store), 0u);
  }
  // Merely opening the store writes the main and tree files, but no ID index as long as there are
  // no packages.
  EXPECT_EQ(RootChildren("PackageCatalogMain.xml"), 0);
  EXPECT_EQ(RootChildren("PackageCatalogTree.xml"), 1) << "the tree's root alone";
  EXPECT_NE(Read("PackageCatalogTree.xml").find("Tunelark World"), std::string::npos);
  EXPECT_NE(Read("PackageCatalogMain.xml").find("Version=\"1.0\""), std::string::npos);
  EXPECT_FALSE(Exists("PackageCatalog.index"));
}

TEST_F(StoreFilesTest, PackageTreeInTheMainFileMovesToTheTreeFile) {
  Write("PackageCatalogMain.xml",
        CatalogXml("<Nerb:ComponentList/><Nerb:PackageTree><Nerb:Title>Moved</Nerb:Title></Nerb:PackageTree>"));
  com::ComPtr<IListreader> store = Open();
  // The store is still open and nothing was flushed, so the move must have reached both files
  // during loading.
  EXPECT_EQ(Read("PackageCatalogMain.xml").find("PackageTree"), std::string::npos) << "written at once";
  EXPECT_NE(Read("PackageCatalogTree.xml").find("Moved"), std::string::npos);
  com::ComPtr<IUnknown> tree;
  // The tree is still found by its element name, although it now comes from another file.
  ASSERT_EQ(store->GetTopLevelChild(Bstr("Nerb:PackageTree"), tree.Put()), S_OK);
}

TEST_F(StoreFilesTest, LostIndexesAreRebuiltToTheSameMaps) {
  {
    com::ComPtr<IListreader> store = Open();
    // Seventy packages fill the first pair and start a second, so the rebuild has to go through
    // more than one file.
    for (int i = 1; i <= 70; ++i) {
      ASSERT_EQ(store->WriteNode(MakeNode(PackageXml(GuidOf(i), "P" + std::to_string(i))).Get()), S_OK);
    }
    ASSERT_EQ(store->FlushFileChanges(), S_OK);
  }
  const Indexes written = ReadIndexes();
  // Only the indexes go. The package files stay and are the one source for the rebuild.
  for (const char* name : {"PackageCatalog.index", "PackageCatalogModtime.index", "PackageCatalogLookup.index"}) {
    fs::remove(FileOf(name));
  }
  {
    com::ComPtr<IListreader> store = Open();
    EXPECT_EQ(Count(*store), 70u);
    Bstr text;
    // P65 lies in the second pair and P3 in the first, so the two lookups together show that both
    // files were scanned.
    ASSERT_EQ(store->GetPackageGUIDFromID(Bstr("P65"), text.Put()), S_OK);
    EXPECT_EQ(text.Utf8(), GuidOf(65));
    ASSERT_EQ(store->GetPackageIDFromGUID(Bstr(GuidOf(3)), text.Put()), S_OK);
    EXPECT_EQ(text.Utf8(), "P3");
    LONG dirty = 0;
    EXPECT_EQ(store->IsDirty(&dirty), S_OK);
    EXPECT_EQ(dirty, 1) << "the rebuilt indexes wait to be written";
    ASSERT_EQ(store->FlushFileChanges(), S_OK);
  }
  const Indexes rebuilt = ReadIndexes();
  EXPECT_EQ(rebuilt.idToGuid, written.idToGuid);
  EXPECT_EQ(rebuilt.guidToId, written.guidToId);
  // Equal times show that the rebuild takes them from the package files and not from the moment of
  // rebuilding.
  EXPECT_EQ(rebuilt.idToTime, written.idToTime);
  EXPECT_EQ(rebuilt.hashToFile, written.hashToFile);

  // A broken lookup index is rebuilt as well.
  Write("PackageCatalogLookup.index", std::string("\x05\x00\x01", 3));
  com::ComPtr<IListreader> store = Open();
  int number = 0;
  ASSERT_EQ(store->GetFilenumForGuid(Bstr(GuidOf(70)), &number), S_OK);
  // Package 70 is the sixth of the second pair: 70 - 64 = 6.
  EXPECT_EQ(number, 2);
}

TEST_F(StoreFilesTest, APackageTheLookupIndexLacksIsListedOnceWhenWrittenAgain) {
  {
    com::ComPtr<IListreader> store = Open();
    ASSERT_EQ(store->WriteNode(MakeNode(PackageXml(GuidOf(1), "P1")).Get()), S_OK);
    ASSERT_EQ(store->WriteNode(MakeNode(PackageXml(GuidOf(2), "P2")).Get()), S_OK);
    ASSERT_EQ(store->FlushFileChanges(), S_OK);
  }
  // The ID index knows both packages, the lookup index only the first (as when a flush stopped
  // between the two files).
  const std::string guid = GuidOf(1);
  // Maps the hash of the first GUID to file 1 and leaves the second GUID out.
  const std::vector<std::uint8_t> lookup =
      EncodeLookupMap({{HashGuidText(std::u16string(guid.begin(), guid.end())), 1}});
  Write("PackageCatalogLookup.index", std::string(lookup.begin(), lookup.end()));
  com::ComPtr<IListreader> store = Open();
  ASSERT_EQ(Count(*store), 2u);
  // Same GUID and ID with a new time. A store that took a package for new because the lookup index
  // lacks it would list it twice and count three.
  ASSERT_EQ(store->WriteNode(MakeNode(PackageXml(GuidOf(2), "P2", "2025-01-01T00:00:00")).Get()), S_OK);
  EXPECT_EQ(Count(*store), 2u);
}

TEST_F(StoreFilesTest, AnIdInTwoFilesKeepsTheLaterModification) {
  // No index file is written in this test, so the store has to build its maps from the package
  // files.
  Write("PackageCatalogMain.xml", CatalogXml(""));
  // The later time stands in the first file on purpose: if the file read last simply won, the ID
  // would lead to GuidOf(2).
  Write("PackageCatalogPk1.xml", "<Nerb:PackageList xmlns:Nerb=\"urn:schemas-corvane:nerb\">" +
                                     PackageXml(GuidOf(1), "SAME", "2024-05-01T00:00:00") + "</Nerb:PackageList>");
  Write("PackageCatalogPk2.xml", "<Nerb:PackageList xmlns:Nerb=\"urn:schemas-corvane:nerb\">" +
                                     PackageXml(GuidOf(2), "SAME", "2024-03-01T00:00:00") +
                                     "<Nerb:Package GUID=\"{NO-CODE}\"/></Nerb:PackageList>");
  com::ComPtr<IListreader> store = Open();
  Bstr guid;
  ASSERT_EQ(store->GetPackageGUIDFromID(Bstr("SAME"), guid.Put()), S_OK);
  EXPECT_EQ(guid.Utf8(), GuidOf(1)) << "the later time wins, whatever the file order";
  // Both packages with the shared ID count, since each has its own GUID. The third element has a
  // GUID but no PackageCode.
  EXPECT_EQ(Count(*store), 2u) << "an element without its identity is left out";
}

TEST_F(StoreFilesTest, FailedWritesKeepTheChangesForTheNextFlush) {
  com::ComPtr<IListreader> store = Open();
  ASSERT_EQ(store->WriteNode(MakeNode(PackageXml(GuidOf(1), "P1")).Get()), S_OK);
  // Changes something outside the package pair too, so the failing flush has more than one file to
  // write.
  ASSERT_EQ(store->WriteNode(MakeNode("<Nerb:ComponentList xmlns:Nerb=\"urn:schemas-corvane:nerb\"/>").Get()), S_OK);
  // A global switch: data file writes fail until it is set back below.
  g_failDataFileWrites = true;
  EXPECT_EQ(store->FlushFileChanges(), STG_E_WRITEFAULT);
  LONG dirty = 0;
  EXPECT_EQ(store->IsDirty(&dirty), S_OK);
  EXPECT_EQ(dirty, 1) << "nothing reported written that was not";
  EXPECT_FALSE(Exists("PackageCatalogPk1.xml"));

  // Moving to another pair must not drop the pair that could not be written.
  for (int i = 2; i <= 65; ++i) {
    ASSERT_EQ(store->WriteNode(MakeNode(PackageXml(GuidOf(i), "P" + std::to_string(i))).Get()), S_OK);
  }
  com::ComPtr<IUnknown> node;
  // There is no file for the first pair yet, so the node can come only from what the store kept.
  EXPECT_EQ(store->GetPackageNode(Bstr(GuidOf(1)), node.Put()), S_OK) << "still in the unwritten pair";

  g_failDataFileWrites = false;
  EXPECT_EQ(store->FlushFileChanges(), S_OK);
  EXPECT_EQ(store->IsDirty(&dirty), S_OK);
  EXPECT_EQ(dirty, 0);
  // The flush also wrote the pair that was no longer the current one.
  EXPECT_EQ(RootChildren("PackageCatalogPk1.xml"), 64);
}

TEST_F(StoreFilesTest, PairsLeftReachTheirFilesByTheFlushAndReadAsWritten) {
  com::ComPtr<IListreader> store = Open();
  // The 65th package does not fit the first pair and makes the store move on to the second.
  for (int i = 1; i <= 65; ++i) {
    ASSERT_EQ(store->WriteNode(MakeNode(PackageXml(GuidOf(i), "P" + std::to_string(i))).Get()), S_OK);
  }
  // Pair 1 was left for pair 2: written, and what a read of it finds.
  com::ComPtr<IUnknown> node;
  ASSERT_EQ(store->GetPackageNode(Bstr(GuidOf(1)), node.Put()), S_OK);
  EXPECT_EQ(AttributeOf(node.Get(), "PackageCode"), "P1");
  // The file holds its full content although FlushFileChanges was not called yet.
  EXPECT_EQ(RootChildren("PackageCatalogPk1.xml"), 64);

  // Changed again and left again, then the flush: every file holds its last content and no
  // temporary file is left beside them.
  ASSERT_EQ(store->WriteNode(MakeNode(PackageXml(GuidOf(1), "P1", "2025-01-01T00:00:00", "Again")).Get()), S_OK);
  ASSERT_EQ(store->WriteNode(MakeNode(PackageXml(GuidOf(66), "P66")).Get()), S_OK);
  LONG dirty = 0;
  EXPECT_EQ(store->IsDirty(&dirty), S_OK);
  EXPECT_EQ(dirty, 1);
  ASSERT_EQ(store->FlushFileChanges(), S_OK);
  EXPECT_EQ(store->IsDirty(&dirty), S_OK);
  EXPECT_EQ(dirty, 0);
  EXPECT_NE(Read("PackageCatalogPk1.xml").find("Again"), std::string::npos);
  EXPECT_EQ(RootChildren("PackageCatalogPk2.xml"), 2);
  // Temporary files have names that start with a dot, so any such name here is a leftover.
  for (const auto& entry : fs::directory_iterator(Folder())) {
    EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
  }
}

TEST_F(StoreFilesTest, AFlushThatCannotReachTheDiskSaysSoAndTheNextOneWritesEverything) {
  struct Case {
    const char* when;
    bool failingWhileWritten;  // the disk fails from before the first pair is left
  };
  const Case cases[] = {
      {"from before the first pair is left", true},
      // The first pair's files are written while the nodes are, and none of them is on disk
      // before the flush: none may take a target's place.
      {"only once every node is written", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    // Removes the folder itself as well, so each case starts without any store.
    fs::remove_all(Folder()); // the case before left its files
    {
      com::ComPtr<IListreader> store = Open();
      // Set after Open, so the files written at the start are not affected.
      storage::testing::FailSyncs(c.failingWhileWritten);
      // Enough to fill the first pair and put one package into the second, so the flush deals with
      // a pair already left and with the current one.
      for (int i = 1; i <= 65; ++i) {
        ASSERT_EQ(store->WriteNode(MakeNode(PackageXml(GuidOf(i), "P" + std::to_string(i))).Get()), S_OK);
      }
      // From here both cases are alike: the flush cannot get its data to the disk.
      storage::testing::FailSyncs(true);
      const HRESULT failed = store->FlushFileChanges();
      // Switched back before the checks below, so none of them can end the test with syncs still
      // failing.
      storage::testing::FailSyncs(false);
      EXPECT_TRUE(FAILED(failed));
      LONG dirty = 0;
      EXPECT_EQ(store->IsDirty(&dirty), S_OK);
      EXPECT_EQ(dirty, 1) << "nothing reported written that was not";
      // A file may appear under its final name only once its data is on disk. Otherwise a crash
      // could leave a damaged file that the next load takes for good.
      EXPECT_FALSE(Exists("PackageCatalogPk1.xml"));
      EXPECT_FALSE(Exists("PackageCatalogPk2.xml"));
      // No node is written again: the store must still hold all 65 packages after the failure.
      ASSERT_EQ(store->FlushFileChanges(), S_OK);
    }
    EXPECT_EQ(RootChildren("PackageCatalogPk1.xml"), 64);
    EXPECT_EQ(RootChildren("PackageCatalogPk2.xml"), 1);
    // The first store is gone by now, so this count comes from the files.
    com::ComPtr<IListreader> again = Open();
    EXPECT_EQ(Count(*again), 65u);
  }
}

TEST_F(StoreFilesTest, AFileThatCannotBeReadIsNeverWrittenOver) {
  struct Case {
    const char* file;     // made a folder: there, but no file to read
    HRESULT packageRead;  // GetPackageNode; the summary cannot be read in either case
  };
  const Case cases[] = {
      {"PackageCatalogPk1.xml", E_FAIL},
      {"PackageCatalogSu1.xml", S_OK}, // the package file alone still reads
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    fs::remove_all(Folder()); // the case before left its files
    {
      com::ComPtr<IListreader> store = Open();
      ASSERT_EQ(store->WriteNode(MakeNode(PackageXml(GuidOf(1), "P1")).Get()), S_OK);
      ASSERT_EQ(store->WriteNode(MakeNode(SummaryXml(GuidOf(1))).Get()), S_OK);
      ASSERT_EQ(store->FlushFileChanges(), S_OK);
    }
    // The file must go first, since a folder cannot be created under a name in use. A folder
    // cannot be read as a file whatever rights the user has, unlike a file with its permissions
    // removed.
    fs::remove(FileOf(c.file));
    fs::create_directory(FileOf(c.file));
    com::ComPtr<IListreader> store = Open();
    com::ComPtr<IUnknown> node;
    EXPECT_EQ(store->GetPackageNode(Bstr(GuidOf(1)), node.Put()), c.packageRead);
    // The package can be read without its summary, but in neither case can the summary be read.
    EXPECT_EQ(store->GetPackageSummaryNode(Bstr(GuidOf(1)), node.Put()), E_FAIL);
    // Such a write reports success but is not kept. Keeping it would mean that a later flush
    // replaces content the store never saw.
    EXPECT_EQ(store->WriteNode(MakeNode(PackageXml(GuidOf(1), "P1")).Get()), S_OK) << "skipped";
    EXPECT_EQ(store->WriteNode(MakeNode(SummaryXml(GuidOf(1))).Get()), S_OK) << "skipped";
    EXPECT_EQ(store->FlushFileChanges(), S_OK);
    // Still a folder, so the flush put no file in its place.
    EXPECT_TRUE(fs::is_directory(FileOf(c.file)));
  }
}

TEST_F(StoreFilesTest, ASecondProcessLoadsWhatTheFirstFlushed) {
  {
    // The scope ends before the fork, so the child inherits no open store and has to load the
    // files.
    com::ComPtr<IListreader> store = Open();
    ASSERT_EQ(store->WriteNode(MakeNode(PackageXml(GuidOf(7), "P7", "2024-01-01T00:00:00", "Seven")).Get()), S_OK);
    ASSERT_EQ(store->FlushFileChanges(), S_OK);
  }
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // Checks made in the child do not reach the parent's test result, so failures are counted and
    // handed over as the exit status, 0 to 3.
    int failures = 0;
    {
      com::ComPtr<IListreader> store = Open();
      Bstr guid;
      failures += store->GetPackageGUIDFromID(Bstr("P7"), guid.Put()) != S_OK || guid.Utf8() != GuidOf(7);
      com::ComPtr<IUnknown> node;
      failures += store->GetPackageNode(Bstr(GuidOf(7)), node.Put()) != S_OK;
      failures += AttributeOf(node.Get(), "PackageCode") != "P7";
    }
    // Ends the child at once, without running the rest of the tests or flushing output buffers
    // copied from the parent. Destructors do not run either, so the store is released by the scope
    // above.
    _exit(failures);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // A child killed by a signal has no exit status to read.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "checks that failed in the second process";
}

} // namespace
} // namespace catalog::testing
