/*
 * Drives the real Qt dialogs without a screen or a user: a zero-delay timer answers the folder
 * browser, and the progress dialog is cancelled by a direct call. The tests share one application
 * object, which has to exist before a widget is made.
 */
#include "shared/filesui/FolderDialogs.h"

#include "platform/sys/tests/TestFolder.h"

#include <QApplication>
#include <QFileDialog>
#include <QProgressDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace filesui {
namespace {

QApplication& App() {
  // QApplication keeps references to argc and argv, so they are static like the application
  // itself.
  static int argc = 1;
  static char name[] = "filesui_tests";
  static char* argv[] = {name, nullptr};
  // Qt reads the platform name while the application is constructed, so it is set first.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(argc, argv);
  return app;
}

TEST(FolderDialogsTest, BrowseForFolderGivesTheChosenFolderAndNothingWhenCancelled) {
  App();
  sys::test::TestFolder folder;
  const std::string chosen = folder.Path() + "/songs";
  std::filesystem::create_directories(chosen);
  const auto answer = [&](bool accept) {
    // Copies accept, a parameter that is gone once answer returns; folder and chosen outlive both
    // dialogs and are held by reference.
    return [&, accept](QWidget* widget) {
      auto* dialog = static_cast<QFileDialog*>(widget);
      dialog->setDirectory(QString::fromStdString(folder.Path()));
      // The timer can fire only when exec runs its event loop, so the answer arrives once the
      // dialog is open.
      QTimer::singleShot(0, dialog, [dialog, accept, &chosen] {
        dialog->selectFile(QString::fromStdString(chosen));
        // QFileDialog makes accept protected; the call through QDialog still reaches its override.
        if (accept) static_cast<QDialog*>(dialog)->accept();
        else dialog->reject();
      });
    };
  };
  EXPECT_EQ(BrowseForFolder(nullptr, "Choose", answer(false)), "");
  const std::string result = BrowseForFolder(nullptr, "Choose", answer(true));
  EXPECT_EQ(std::filesystem::path(result).filename(), "songs");
}

TEST(FolderDialogsTest, CancellingTheProgressDialogAbortsTheCopy) {
  App();
  sys::test::TestFolder folder;
  std::vector<std::string> paths;
  for (const char* name : {"a.wav", "b.wav", "c.wav"}) {
    paths.push_back(folder.Path() + "/" + name);
    std::ofstream(paths.back()) << name;
  }
  std::filesystem::create_directories(folder.Path() + "/dst");
  CopyProgressDialog progress(nullptr);
  progress.Start("Copying", 3);
  ASSERT_NE(progress.Dialog(), nullptr);
  EXPECT_EQ(progress.Dialog()->windowTitle(), "Copying");
  EXPECT_TRUE(progress.Advance(1, paths[0]));
  progress.Dialog()->cancel();
  EXPECT_FALSE(progress.Advance(2, paths[1]));
  progress.Finish();
  EXPECT_EQ(progress.Dialog(), nullptr);

  // Finish dropped the cancelled dialog, so the same object can serve a second copy. The copy is
  // expected to change the paths, hence the saved list to compare with.
  const std::vector<std::string> before = paths;
  EXPECT_TRUE(files::CopyFilesToFolder(paths, folder.Path() + "/dst", "Copying", &progress));
  EXPECT_NE(paths, before);
}

} // namespace
} // namespace filesui
