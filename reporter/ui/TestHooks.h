#pragma once
// Hooks that let a test drive the reporter as a program: a script run in every page
// (ZOLM_COURIER_TEST_SCRIPT names its file) and the folder that the save dialog answers
// with (ZOLM_COURIER_TEST_FOLDER). Without the variables nothing changes. [UI thread]

#include "shared/filesui/FolderDialogs.h"

#include <string>

namespace courier {

/// The test script's text, empty without one.
std::string TestPageScript();

/// A callback for the folder dialog that chooses the test folder and accepts; empty
/// without one.
filesui::BrowseCallback TestSaveFolderChooser();

} // namespace courier
