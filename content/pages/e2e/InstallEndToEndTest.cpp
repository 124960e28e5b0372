// Installing package files as a user does: File > Install Package..., the file's path typed into
// the open dialog; the package is listed among the installed titles and its first page opens, a refused
// package is listed in the failure dialog by the user's path with the reason, and no copy of it
// stays in the package folder; a package asked for while that dialog shows is installed after it;
// the window answers a click while a large package installs.
#include "content/pages/e2e/EndToEndFixture.h"
// (first: it settles which HWND is which)
#include "content/pathwardenview/tests/EventLoopWait.h"
#include "content/store/tests/TestPackage.h"
#include "shared/settings/FileLocations.h"

#include <QCoreApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <optional>

namespace pages::testing {
namespace {

using pathwardenview::testing::WaitUntil;

class InstallEndToEndTest : public EndToEndTest {
 protected:
  /// Installs `archive` through the menu's program action and the open dialog.
  void InstallThroughTheDialog(const std::string& archive) {
    TypeIntoNextFileDialog(archive);
    manager->RunProgramAction("InstallPackage");
  }
  /// The entry of the failure dialog that names `path`, or empty.
  std::string FailureOf(const std::string& path) const {
    for (const QString& text : DialogTexts())
      if (text.startsWith(QString::fromStdString(path + ": "))) return text.toStdString();
    return {};
  }
};

TEST_F(InstallEndToEndTest, AnInstalledPackageIsListedAmongTheTitlesAndItsFirstPageOpens) {
  // A title the catalogue offers, as on the user's disc.
  const std::string archive = PackageArchive("Song_3", "Third Song", {{"index.htm", ""}, {"more.htm", ""}});
  InstallThroughTheDialog(archive);
  EXPECT_TRUE(WaitUntil([&] { return PlayerLocation().starts_with(PageUrl("Song_3", "")) && PlayerPageLoaded(); },
                        30000))
      << "one of its first pages opens: " << PlayerLocation();
  EXPECT_TRUE(IsListed("Third Song"));
  EXPECT_TRUE(std::filesystem::exists(Downloads() + "/Song_3.dpk")) << "copied into the package folder";
  EXPECT_FALSE(DialogTexts().contains("Installation failures")) << DialogTexts().join(" | ").toStdString();
}

TEST_F(InstallEndToEndTest, TheWindowAnswersAClickWhileALargePackageInstalls) {
  // Many members make a long verification.
  std::vector<store::testing::TestMember> members;
  for (int i = 0; i < 60000; ++i) members.push_back({"m/" + std::to_string(i) + ".bin", std::string(1, 'a' + i % 26)});
  const std::string archive = PackageArchive("Song_3", "Third Song", {{"index.htm", ""}}, std::move(members));
  const std::string guid = GuidOf("Song_3");
  QPushButton button("Something else");
  button.show();
  std::optional<bool> installedAtClick;
  QObject::connect(&button, &QPushButton::clicked, [&] {
    if (!installedAtClick)
      installedAtClick = store::testing::ReadBytes(settings::GetPackageListPath()).find(guid) != std::string::npos;
  });
  // The user clicks once the install dialog has shown "Installing..." on an earlier turn of the
  // event loop, so the click comes while the package installs.
  bool installingSeen = false;
  QTimer user;
  QObject::connect(&user, &QTimer::timeout, [&] {
    if (installedAtClick) return;
    if (!installingSeen) {
      installingSeen = DialogTexts().contains("Installing...");
      return;
    }
    const QPoint centre = button.rect().center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
      QCoreApplication::postEvent(&button, new QMouseEvent(type, QPointF(centre), button.mapToGlobal(QPointF(centre)),
                                                           Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
  });
  user.start(50);
  InstallThroughTheDialog(archive);
  EXPECT_TRUE(WaitUntil([&] { return IsListed("Third Song"); }, 60000)) << DialogTexts().join(" | ").toStdString();
  ASSERT_TRUE(installedAtClick.has_value()) << "the click was served";
  EXPECT_FALSE(*installedAtClick) << "served before the install completed";
}

class RefusedInstall;

/// A package the store refuses: how it is made (its archive's path) and a part of the reason.
struct Refusal {
  const char* what;
  std::function<std::string(RefusedInstall&)> make;
  const char* reason;
};

class RefusedInstall : public InstallEndToEndTest, public ::testing::WithParamInterface<Refusal> {
 public:
  /// A package of one page and the `extra` members (a manifest among them replaces its own).
  std::string Made(const std::string& code, std::vector<store::testing::TestMember> extra = {}) {
    return PackageArchive(code, code, {{"index.htm", ""}}, std::move(extra));
  }
  /// A package of one page whose archive then loses its end.
  std::string CutShort(const std::string& code) {
    const std::string archive = Made(code);
    std::filesystem::resize_file(archive, std::filesystem::file_size(archive) / 2);
    return archive;
  }
  /// A package of one page whose archive is then damaged.
  std::string Damaged(const std::string& code) {
    const std::string archive = Made(code);
    store::testing::EditHeaderField(archive, "index.htm", store::testing::HeaderField::Crc);
    return archive;
  }
};

const Refusal kRefusals[] = {
    {"DamagedArchive", [](RefusedInstall& test) { return test.Damaged("Damaged_1"); }, "CRC"},
    // The store names the archive it opened, the program's copy: the reason names the user's file.
    {"CutShort", [](RefusedInstall& test) { return test.CutShort("Cut_2"); }, "cut short"},
    {"UnsafeMemberName",
     [](RefusedInstall& test) { return test.Made("Unsafe_1", {{"../outside.htm", "<html></html>"}}); },
     "outside.htm"},
    // 20 MiB of zeros deflate to a few KiB: far more than the store lets a member inflate.
    {"TooLarge", [](RefusedInstall& test) { return test.Made("Large_1", {{"big.bin", std::string(20 << 20, '\0')}}); },
     "ZIP bomb"},
    // The manifest gives the page a digest of other bytes.
    {"ManifestMismatch",
     [](RefusedInstall& test) {
       return test.Made("Listed_1", {{"PackageManifest.enc", store::testing::ManifestText(
                                                                 {{"index.htm", store::testing::DigestOf("another page")}},
                                                                 {"catalog.xml"})}});
     },
     "digest differs"},
};

TEST_P(RefusedInstall, IsListedByTheUsersPathWithTheReasonAndKeepsNoCopy) {
  const std::string archive = GetParam().make(*this);
  InstallThroughTheDialog(archive);
  ASSERT_TRUE(WaitUntil([&] { return !FailureOf(archive).empty(); }, 30000))
      << "the failure dialog names the chosen file: " << DialogTexts().join(" | ").toStdString();
  EXPECT_TRUE(DialogTexts().contains("Installation failures"));
  const std::string failure = FailureOf(archive);
  EXPECT_NE(failure.find(GetParam().reason, archive.size() + 2), std::string::npos) << failure;
  EXPECT_EQ(failure.find(Downloads()), std::string::npos) << "the program's deleted copy is not named: " << failure;
  EXPECT_TRUE(std::filesystem::exists(archive)) << "the user's file stays";
  EXPECT_TRUE(store::testing::FilesBelow(Downloads()).empty()) << "no copy is kept";
}

INSTANTIATE_TEST_SUITE_P(Packages, RefusedInstall, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.what); });

TEST_F(InstallEndToEndTest, APackageAskedForWhileTheFailuresShowIsInstalledAfterThem) {
  const std::string damaged = PackageArchive("Damaged_2", "Damaged", {{"index.htm", ""}});
  store::testing::EditHeaderField(damaged, "index.htm", store::testing::HeaderField::Crc);
  const std::string waiting = PackageArchive("Song_2", "Second Song", {{"index.htm", ""}});
  bool asked = false;
  whileDialogShows = [&](QDialog& dialog) {
    // A second start of the program hands its package over while the failures show.
    if (dialog.windowTitle() == "Installation failures" && !asked)
      asked = manager->OpenFile(com::FromUtf8(waiting).c_str()) == S_OK;
  };
  InstallThroughTheDialog(damaged);
  ASSERT_TRUE(WaitUntil([&] { return asked; }, 30000));
  EXPECT_TRUE(WaitUntil([&] { return IsListed("Second Song"); }, 30000)) << "not dropped";
  EXPECT_TRUE(WaitUntil([&] { return PlayerLocation().starts_with(PageUrl("Song_2", "")); }, 30000));
}

} // namespace
} // namespace pages::testing
