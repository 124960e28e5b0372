// Installing package files: copied into the package folder and installed by the navigation
// manager with their progress, failures listed at the end by the user's own paths, a second
// request while one runs installed after it, and a request before start-up kept for it.
#include "content/pages/tests/LeafwardenFixture.h"
// (first: it settles which HWND is which)
#include "content/pages/download/CInstallDialog.h"

#include "platform/transfer/tests/HttpTestServer.h"

#include <QApplication>
#include <QProgressBar>

#include <filesystem>

namespace pages::testing {
namespace {

using transfer::testing::ReadFile;
using transfer::testing::WriteFile;

// Keeps the user's files in Disc() and the copies in Packages(), two separate folders, so a test
// can tell from a path alone which of them was installed. StartUp is left to the tests, because
// one of them makes its request before it.
class LeafwardenInstallTest : public LeafwardenTest {
 protected:
  void SetUp() override {
    LeafwardenTest::SetUp();
    // Only the source folder is made; nothing in this class creates the package folder.
    std::filesystem::create_directories(Disc());
    settings::WriteSetting(L"Installation", L"PackageInstallPath", com::FromUtf8(Packages()).c_str());
    UseNavigationManager();
    Create();
  }
  std::string Disc() const { return home.Folder() + "/disc"; }
  std::string Packages() const { return home.Folder() + "/packages"; }
  std::string OnDisc(const std::string& name, const std::string& bytes) {
    WriteFile(Disc() + "/" + name, bytes);
    return Disc() + "/" + name;
  }
  /// The install dialog's progress as "value/maximum".
  static std::string Progress() {
    // Takes the first visible install dialog among the top-level windows. One that is hidden but
    // not yet deleted is passed over, so "none" means that the user sees no progress.
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* dialog = dynamic_cast<CInstallDialog*>(widget); dialog && dialog->isVisible())
        return std::to_string(dialog->Progress()->value()) + "/" + std::to_string(dialog->Progress()->maximum());
    return "none";
  }
};

// Each file counts two steps, its copy and its install, hence a maximum of 6 for three files. When
// an install begins, its own copy and both steps of the files before it are done: 1, then 3, then
// 5. Copying all files up front would show 3 at the first install.
TEST_F(LeafwardenInstallTest, ChosenFilesAreCopiedAndInstalledStepByStep) {
  ASSERT_EQ(manager->StartUp(), S_OK);
  chosenFiles = ChosenPackageFiles{{OnDisc("one.dpk", "1"), OnDisc("two.dpk", "2"), OnDisc("three.dpk", "3")}, true};
  std::vector<std::string> steps;
  // Called in the middle of an install, while the dialog is still up. The argument is the path of
  // the package itself, and reading it proves that the copy is complete by then.
  navigation->onInstall = [&](const std::string& folder) {
    steps.push_back(Progress() + " " + ReadFile(folder));
    return S_OK;
  };
  manager->RunProgramAction("InstallPackage");
  EXPECT_EQ(navigation->installs, (std::vector<std::string>{Packages() + "/one.dpk", Packages() + "/two.dpk",
                                                            Packages() + "/three.dpk"}));
  EXPECT_EQ(steps, (std::vector<std::string>{"1/6 1", "3/6 2", "5/6 3"}));
  EXPECT_TRUE(installFailures.empty());
  EXPECT_EQ(Progress(), "none");
  // Two entries for three files: the view state changes for the batch and not for each file.
  EXPECT_EQ(navigation->viewStates, (std::vector<int>{0, 1}));
}

TEST_F(LeafwardenInstallTest, PathsJoinedByBarsInstallWithoutTheDialogAndFailuresAreListed) {
  ASSERT_EQ(manager->StartUp(), S_OK);
  const std::string good = OnDisc("good.dpk", "g");
  const std::string bad = OnDisc("bad.dpk", "b");
  const std::string missing = Disc() + "/missing.dpk";
  // The error text set on the thread is what the list shows after the path. The missing file fails
  // earlier, at its copy, so it never gets here and is listed without a text.
  navigation->onInstall = [&](const std::string& folder) {
    if (!folder.ends_with("bad.dpk")) return S_OK;
    com::SetThreadError("test", "the package is damaged");
    return E_FAIL;
  };
  // A trap: if the dialog were consulted, never.dpk would appear among the installs.
  chosenFiles = ChosenPackageFiles{{OnDisc("never.dpk", "n")}, true};
  EXPECT_EQ(manager->OpenFile(com::FromUtf8(good + "||" + bad + "||" + missing).c_str()), S_OK);
  EXPECT_EQ(navigation->installs, (std::vector<std::string>{Packages() + "/good.dpk", Packages() + "/bad.dpk"}));
  EXPECT_EQ(installFailures,
            (std::vector<std::vector<std::string>>{{bad + ": the package is damaged", missing}}));
  EXPECT_TRUE(std::filesystem::exists(bad));  // the user's own file stays
  // Copies go through a temporary file and a rename, and the refused copy is removed: nothing
  // else is left in the folder.
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(Packages())) left.push_back(entry.path().filename());
  // Directory iteration has no defined order, so the names are sorted before they are compared.
  std::ranges::sort(left);
  EXPECT_EQ(left, (std::vector<std::string>{"good.dpk"}));
}

TEST_F(LeafwardenInstallTest, AnUncheckedCopyInstallsTheFilesWhereTheyLie) {
  ASSERT_EQ(manager->StartUp(), S_OK);
  const std::string file = OnDisc("here.dpk", "h");
  // The second member is the dialog's choice to copy; false hands the original path to the
  // navigation manager. The empty list below is what makes the manager ask for files.
  chosenFiles = ChosenPackageFiles{{file}, false};
  manager->InstallPackages({});
  EXPECT_EQ(navigation->installs, (std::vector<std::string>{file}));
  EXPECT_FALSE(std::filesystem::exists(Packages() + "/here.dpk"));
}

// The first install asks for the second from within, the second fails, and its open failure list
// asks for the third. All three are installed, in that order, by the time the outermost call
// returns, and each request answers 1 for its single file.
TEST_F(LeafwardenInstallTest, ASecondInstallWhileOneRunsOrItsFailuresShowIsInstalledAfterIt) {
  ASSERT_EQ(manager->StartUp(), S_OK);
  const std::string first = OnDisc("first.dpk", "1");
  const std::string second = OnDisc("second.dpk", "2");
  const std::string third = OnDisc("third.dpk", "3");
  // -1 marks a request that was never made, which neither answer checked here, 0 or 1, could be
  // mistaken for.
  int nested = -1;
  navigation->onInstall = [&](const std::string& folder) {
    if (folder.ends_with("first.dpk")) nested = manager->InstallPackageFiles({second}, true);
    return folder.ends_with("second.dpk") ? E_FAIL : S_OK;
  };
  // The second's failure list is open when the third is asked for.
  int whileShown = -1;
  whileFailuresShow = [&] {
    // Asks once only; another failure list would otherwise queue the third again.
    if (whileShown == -1) whileShown = manager->InstallPackageFiles({third}, true);
  };
  EXPECT_EQ(manager->InstallPackageFiles({first}, true), 1);
  EXPECT_EQ(nested, 1) << "the second waits";
  EXPECT_EQ(whileShown, 1) << "the third waits";
  EXPECT_EQ(navigation->installs, (std::vector<std::string>{Packages() + "/first.dpk", Packages() + "/second.dpk",
                                                            Packages() + "/third.dpk"}));
  // Listed by the user's own path and not by that of the copy. No error text was set, so the path
  // stands alone.
  EXPECT_EQ(installFailures, (std::vector<std::vector<std::string>>{{second}}));
  EXPECT_EQ(manager->InstallPackageFiles({}, true), 0);
}

TEST_F(LeafwardenInstallTest, ARequestBeforeStartUpIsInstalledByStartUp) {
  const std::string file = OnDisc("early.dpk", "e");
  EXPECT_EQ(manager->OpenFile(com::FromUtf8(file).c_str()), S_OK);
  // The request was accepted with S_OK, yet nothing is installed until StartUp has made the
  // navigation manager.
  EXPECT_TRUE(navigation->installs.empty());
  ASSERT_EQ(manager->StartUp(), S_OK);
  EXPECT_EQ(navigation->installs, (std::vector<std::string>{Packages() + "/early.dpk"}));
}

TEST_F(LeafwardenInstallTest, UninstallingAsksFirstAndRemovesTheCurrentPackage) {
  ASSERT_EQ(manager->StartUp(), S_OK);
  navigation->packageGuid = "11111111-2222-3333-4444-555555555555";
  // Drops what StartUp recorded, so that only calls of the uninstall are compared.
  navigation->calls.clear();
  yesAnswer = false;
  manager->RunProgramAction("UninstallPackage");
  EXPECT_EQ(questions, (std::vector<std::string>{
                           "Warning: This will uninstall the title you are currently viewing, are you sure?"}));
  EXPECT_TRUE(navigation->calls.empty());
  yesAnswer = true;
  manager->RunProgramAction("UninstallPackage");
  EXPECT_EQ(navigation->calls, (std::vector<std::string>{"RemovePackage 11111111-2222-3333-4444-555555555555"}));
}

TEST_F(LeafwardenInstallTest, UninstallingOnAPageOfNoPackageSaysSoAndAsksNothing) {
  ASSERT_EQ(manager->StartUp(), S_OK);
  navigation->packageGuid.clear();
  navigation->calls.clear();
  // With "yes" as the standing answer, a missing removal cannot be put down to a refused question.
  yesAnswer = true;
  manager->RunProgramAction("UninstallPackage");
  // The streamed text is evaluated only when the expectation fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(questions.empty()) << questions.front();
  EXPECT_EQ(messages, (std::vector<std::string>{
                          "Uninstall Package: The page shown belongs to no installed title: there is nothing to uninstall."}));
  EXPECT_TRUE(navigation->calls.empty()) << navigation->calls.front();
}

} // namespace
} // namespace pages::testing
