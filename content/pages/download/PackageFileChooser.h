#pragma once
// The open dialog for package files, with the "Install Options" group: whether the files are
// copied to the local package folder, and which folder that is. [UI thread]

class QWidget;

#include <optional>
#include <string>
#include <vector>

namespace pages {

struct ChosenPackageFiles {
  std::vector<std::string> paths;
  bool copy = true;  ///< copy the files into the package folder before installing them
};

/// The package files the user chose over `owner`; none when the dialog was cancelled. The copy
/// choice is remembered while the program runs; a chosen folder is stored as
/// "Installation"/"PackageInstallPath".
std::optional<ChosenPackageFiles> ChoosePackageFiles(QWidget* owner);

} // namespace pages
