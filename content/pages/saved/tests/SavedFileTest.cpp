// Saving and opening saved files through the manager over the real window manager and a fake
// navigation manager: what an outside reader finds in the file, the layout applied once the
// saved page has loaded, files opened before start-up, and files that cannot be written or read.
#include "content/pages/tests/LeafwardenFixture.h"
// (first: it settles which HWND is which)
#include "content/pages/saved/ManagerStream.h"
#include "content/pages/saved/tests/FramePlacement.h"
#include "platform/com/tests/TestProcess.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/StorageApi.h"
#include "platform/sys/tests/TestFolder.h"

#include <QCoreApplication>

#include <filesystem>
#include <fstream>

namespace pages::testing {
namespace {

constexpr char kSavedPage[] = "x-nerb://package.a1/page.htm";
constexpr char kOtherPage[] = "x-nerblib://navigator/home/Home.html";

using Placement = FramePlacement;

// A file that cannot be opened gives an empty string, so a comparison with real content fails and
// does not stop the run.
std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class SavedFileTest : public LeafwardenTest {
 protected:
  void SetUp() override {
    LeafwardenTest::SetUp();
    UseNavigationManager();
  }
  void TearDown() override {
    // Lifts the write limit whatever the test did, so that it cannot make a later test's save
    // fail.
    storage::testing::FailWritesAfter(-1);
    LeafwardenTest::TearDown();
  }
  void Start() {
    Create(1920, 1080, true);
    ASSERT_EQ(manager->StartUp(), S_OK);
  }
  // The qualified name reaches the free function, which this member hides.
  void Place(const Placement& placement) { testing::Place(*manager->MainWindow(), placement); }
  Placement Placed() const { return PlacementOf(*manager->MainWindow()); }
  /// Saves the file with `page` shown, the frame at `placement` and the player tab active.
  void SaveWith(const std::string& page, const Placement& placement) {
    // The page, the frame and the active tab are set first because SaveFile reads them at the
    // moment of the call. Kind 1 is what the fake host later records as "save 1".
    navigation->locationUrl = page;
    Place(placement);
    tabs->activeTab = kPlayerTab;
    manager->SaveFile(1, Path());
  }
  /// Forgets what saving left in the records.
  void ClearCalls() {
    navigation->calls.clear();
    tabs->calls.clear();
    host->hostStates.clear();
    messages.clear();
  }
  std::string Path(const std::string& name = "state.zolm") const { return m_folder.Path() + "/" + name; }

  sys::test::TestFolder m_folder;
};

// The file is read by a Python library and not by this program's own reader, so a mistake that the
// writer and ParseManagerStream share would still show.
TEST_F(SavedFileTest, AnOutsideReaderFindsThePageTheWindowsTheHostAndTheTabs) {
  Start();
  SaveWith(kSavedPage, {10, 20, 810, 620, 0});
  ASSERT_TRUE(messages.empty());
  // The script walks the stream by its lengths alone: each text moves `p` past 4 + n bytes, each
  // record past 4 + size. A wrong length would therefore garble all that follows it.
  const std::string script = Path("read.py");
  std::ofstream(script) << R"(import olefile, struct, sys
o = olefile.OleFileIO(sys.argv[1])
print(sorted('/'.join(e) for e in o.listdir(streams=True, storages=True)))
b = o.openstream('Leafwarden').read()
def text(p):
    n = struct.unpack_from('<I', b, p)[0]
    return b[p + 4:p + 4 + n].decode('utf-16-le').rstrip('\0'), p + 4 + n
url, p = text(0)
print('url', url)
while p < len(b):
    name, p = text(p)
    size = struct.unpack_from('<I', b, p)[0]
    record = struct.unpack_from('<22i', b, p + 4)
    title, p = text(p + 4 + size)
    print(name, size, record[0], *(record[1:5] if name == 'Main' else ()), record[21], title)
print('tabs', struct.unpack('<5i', o.openstream('Tab Manager').read()))
print('host', o.openstream('ZolmMain/State').read().decode())
)";
  const comtest::CommandResult read = comtest::RunCommand("/usr/bin/python3 '" + script + "' '" + Path() + "'");
  // Without olefile the script stops at its import; that says nothing about the file, so the test
  // is skipped.
  if (read.output.find("No module named") != std::string::npos) GTEST_SKIP() << "python3-olefile is not installed";
  // After the name and record size come the first field, for "Main" also its four edges, then the
  // last field and the title. The main frame has no title here, which leaves its line ending in a
  // space.
  EXPECT_EQ(read.output,
            "['Leafwarden', 'Tab Manager', 'ZolmMain', 'ZolmMain/State']\n"
            "url x-nerb://package.a1/page.htm\n"
            "Nav2 88 2 0 Navigator\n"
            "Main 88 1 10 20 810 620 0 \n"
            "tabs (2, 2, 0, 0, 0)\n"
            "host host state\n");
  EXPECT_EQ(host->hostStates, std::vector<std::string>{"save 1"});
}

// Follows one load through its two stages: the tabs and the navigation within LoadSavedFile, then
// the frame and the host's state on the load event that finds the saved address.
TEST_F(SavedFileTest, OpeningShowsTheSavedPageFirstAndTheLayoutOnceThatPageHasLoaded) {
  Start();
  const Placement saved{10, 20, 810, 620, 0};
  SaveWith(kSavedPage, saved);
  const Placement moved{100, 120, 500, 420, 0};
  // The frame and the page are changed after saving, so that a restored layout can be told from
  // one that was never touched.
  Place(moved);
  navigation->locationUrl = kOtherPage;
  ClearCalls();

  manager->LoadSavedFile(1, Path());
  EXPECT_EQ(tabs->calls, std::vector<std::string>{"Load 2"}) << "the tabs at once";
  // The order matters as well as the content: the running load is stopped before the new one
  // starts.
  EXPECT_EQ(navigation->calls, (std::vector<std::string>{"ExecCommand 128", std::string("Navigate ") + kSavedPage}));
  EXPECT_EQ(Placed(), moved);
  EXPECT_TRUE(host->hostStates.empty());

  // The fake still reports the other page's address, so this event must not trigger the layout.
  manager->OnNavEvent(kNavEventComplete);
  EXPECT_EQ(Placed(), moved) << "another page finished loading";
  // Now the address matches the one kept from the file, and the same event applies the layout.
  navigation->locationUrl = kSavedPage;
  manager->OnNavEvent(kNavEventComplete);
  EXPECT_EQ(Placed(), saved);
  EXPECT_EQ(host->hostStates, std::vector<std::string>{"load host state"});

  // The frame is moved once more and the event repeated with the saved page still shown. A load
  // left pending would pull the frame back to 10, 20.
  Place(moved);
  manager->OnNavEvent(kNavEventComplete);
  EXPECT_EQ(Placed(), moved) << "the layout is applied once";
  QCoreApplication::processEvents();
}

TEST_F(SavedFileTest, AFileSavedWithoutAPageAppliesItsLayoutAtOnce) {
  Start();
  const Placement saved{30, 40, 630, 540, 0};
  // An empty address is saved as length 0, so loading has no page to wait for.
  SaveWith("", saved);
  Place({100, 120, 500, 420, 0});
  ClearCalls();
  manager->LoadSavedFile(1, Path());
  EXPECT_TRUE(navigation->calls.empty()) << "no navigation";
  // No load event is sent in this test, so the placement can only come from LoadSavedFile itself.
  EXPECT_EQ(Placed(), saved);
  EXPECT_EQ(host->hostStates, std::vector<std::string>{"load host state"});
}

// The component list marks one plug-in as force-docked, and the same file is loaded twice, with
// the host reporting that plug-in first as open, then as closed.
TEST_F(SavedFileTest, TheLayoutLoadsTheForceDockedPagePlugInsThatAreNotOpen) {
  constexpr CLSID kDocked = com::GuidLiteral("{0000000C-0001-0002-0003-000000000004}");
  navigation->SetComponentList(R"(<Nerb:ComponentList xmlns:Nerb="urn:schemas-corvane:nerb">
    <Nerb:Component GUID="0000000C-0001-0002-0003-000000000004"><Nerb:Title>Docked</Nerb:Title>
      <Nerb:ComponentParameter ComponentParameterCode="forcedock">
        <Nerb:ComponentParameterValue Context="Floating" Required="True">1</Nerb:ComponentParameterValue>
      </Nerb:ComponentParameter></Nerb:Component></Nerb:ComponentList>)");
  navigation->SetConfiguration("0000000C-0001-0002-0003-000000000004",
                               R"(<Nerb:ComponentConfiguration xmlns:Nerb="urn:schemas-corvane:nerb"/>)");
  // Installed before the manager starts, so that the class can be created when the second case
  // loads it.
  InstallPagePlugin(kDocked);
  Start();
  // Saved without a page, so that the plug-in step runs within LoadSavedFile and the loads can be
  // counted right after it.
  SaveWith("", {30, 40, 630, 540, 0});
  const struct {
    bool open;
    std::size_t loads;
  } cases[] = {{true, 0}, {false, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.open ? "open" : "closed");
    host->open = c.open ? std::vector<CLSID>{kDocked} : std::vector<CLSID>{};
    // Cleared for each case, so that a load from start-up or from the case before is not counted.
    host->loads.clear();
    manager->LoadSavedFile(1, Path());
    EXPECT_EQ(host->loads.size(), c.loads);
  }
}

// Covers the request LoadSavedFile keeps while there is no navigation manager, from OpenFile to
// the navigation during start-up.
TEST_F(SavedFileTest, AFileOpenedBeforeStartUpIsLoadedDuringStartUp) {
  Create(1920, 1080, true);
  {
    // A file with the page alone.
    com::ComPtr<IStorage> file;
    // Written directly, since the manager has not started and cannot save yet. The inner scope
    // releases the storage before the manager opens the path, as both ask for exclusive sharing.
    ASSERT_EQ(StgCreateDocfile(com::FromUtf8(Path()).c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                               file.Put()),
              S_OK);
    ASSERT_EQ(WriteManagerStream(file.Get(), {kSavedPage, {}}), S_OK);
    ASSERT_EQ(file->Commit(0), S_OK);
  }
  // S_OK means here that the request was accepted: the empty call list shows that nothing has been
  // navigated yet.
  EXPECT_EQ(manager->OpenFile(com::FromUtf8(Path()).c_str()), S_OK);
  EXPECT_TRUE(navigation->calls.empty());
  ASSERT_EQ(manager->StartUp(), S_OK);
  const auto step = std::ranges::find(host->splash, "Auto-loading");
  // The neighbours are read through this iterator, so the test must stop if the step is missing.
  ASSERT_NE(step, host->splash.end());
  // The steps before and after fix the place of the load: once the menus exist, and before the
  // sidebar is made.
  EXPECT_EQ(*(step - 1), "Creating menus");
  EXPECT_EQ(*(step + 1), "Creating sidebar");
  EXPECT_NE(std::ranges::find(navigation->calls, std::string("Navigate ") + kSavedPage), navigation->calls.end());
}

TEST_F(SavedFileTest, AReadOnlyFileIsReplacedAndAFailedSaveKeepsTheOldFile) {
  Start();
  std::ofstream(Path()) << "an older file";
  // Takes the write permission away, so that the save has to replace a file it could not write
  // into.
  std::filesystem::permissions(Path(), std::filesystem::perms::owner_read);
  SaveWith(kSavedPage, {10, 20, 810, 620, 0});
  EXPECT_TRUE(messages.empty());
  // Kept to compare byte for byte after the failing saves; a partly written file would differ.
  const std::string written = FileBytes(Path());
  ASSERT_TRUE(written.starts_with("\xD0\xCF\x11\xE0")) << "a compound file replaced the old one";
  EXPECT_NE(std::filesystem::status(Path()).permissions() & std::filesystem::perms::owner_write,
            std::filesystem::perms::none);

  // The disk fills up half-way through the next save.
  storage::testing::FailWritesAfter(700);
  SaveWith(kOtherPage, {0, 0, 400, 300, 0});
  // Lifted straight away, so that the next failure comes from the missing folder and not from the
  // limit.
  storage::testing::FailWritesAfter(-1);
  EXPECT_EQ(messages, std::vector<std::string>{"Error: Could not write file."});
  EXPECT_EQ(FileBytes(Path()), written);

  messages.clear();
  // The folder is not created for the save: the user gets the same message, and the path is still
  // absent afterwards.
  manager->SaveFile(1, Path("missing/state.zolm"));
  EXPECT_EQ(messages, std::vector<std::string>{"Error: Could not write file."});
  EXPECT_FALSE(std::filesystem::exists(Path("missing")));
}

// The text file cannot be opened as a storage, so the load ends before the tabs, the page or the
// host's state are touched. Only a file picked in the dialog brings a message.
TEST_F(SavedFileTest, AFileThatIsNoSavedFileChangesNothing) {
  Start();
  std::ofstream(Path("broken.zolm")) << "no compound file";
  const Placement before = Placed();
  const struct {
    bool chosen;  ///< the user chose the file in the open dialog
    std::vector<std::string> messages;
  } cases[] = {{true, {"Error: Could not read file."}}, {false, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen ? "chosen" : "by path");
    ClearCalls();
    // The fixture's dialog answers with this path. It is used only when LoadSavedFile gets none;
    // the other case names the file itself.
    chosenSavedFile = Path("broken.zolm");
    manager->LoadSavedFile(1, c.chosen ? std::nullopt : std::optional<std::string>(Path("broken.zolm")));
    EXPECT_EQ(messages, c.messages);
    EXPECT_TRUE(tabs->calls.empty());
    EXPECT_TRUE(navigation->calls.empty());
    EXPECT_TRUE(host->hostStates.empty());
    EXPECT_EQ(Placed(), before);
  }
  // A good file still opens afterwards.
  SaveWith("", {30, 40, 630, 540, 0});
  // Moves the frame off the saved place first, or the last comparison would hold without any load.
  Place(before);
  manager->LoadSavedFile(1, Path());
  EXPECT_EQ(Placed(), (Placement{30, 40, 630, 540, 0}));
}

// The two actions reach SaveFile and LoadSavedFile without a path, so each has to ask for one.
TEST_F(SavedFileTest, TheDialogsChooseTheFileAndCancellingDoesNothing) {
  Start();
  chosenSavedFile = Path();
  manager->RunProgramAction("Save");
  EXPECT_TRUE(std::filesystem::exists(Path()));
  // From here the dialog answers as if cancelled. The second save and the load still show it, as
  // the recorded purposes prove, but go no further.
  chosenSavedFile.reset();
  manager->RunProgramAction("Save");
  ClearCalls();
  manager->RunProgramAction("Load");
  EXPECT_EQ(savedFileDialogs,
            (std::vector<SavedFileDialog>{SavedFileDialog::Save, SavedFileDialog::Save, SavedFileDialog::Open}));
  EXPECT_TRUE(tabs->calls.empty()) << "nothing was opened";
  EXPECT_TRUE(messages.empty());
}

} // namespace
} // namespace pages::testing
