#pragma once
// What the document and page manager takes from its surroundings, so that tests can stand in
// for it: the tab manager it builds over the main frame and the places of its files.

#include "content/pages/TabHost.h"
#include "content/pages/TabManager.h"
#include "content/pages/download/PackageFileChooser.h"
#include "content/pages/saved/SavedFileDialog.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct IWMWindow;
class QWidget;

namespace pages {

struct LeafwardenServices {
  /// Makes the tab manager over the main frame's window (null: the manager runs without tabs).
  std::function<std::unique_ptr<TabManager>(IWMWindow* mainWindow, TabHost& host)> createTabManager;
  /// The folder of the manager's module, where its skins are looked for.
  std::string moduleFolder;
  /// The size of the screen the main frame opens on.
  int screenWidth = 1000;
  int screenHeight = 736;
  /// The product web site's home page, shown by the website tab.
  std::string websiteUrl;
  /// Asks a Yes/No question over `owner`; true for Yes.
  std::function<bool(QWidget* owner, const std::string& text, const std::string& caption)> askYesNo;
  /// Shows a message with an OK button over `owner`.
  std::function<void(QWidget* owner, const std::string& text, const std::string& caption)> showMessage;
  /// Asks for the package files to install; none when the user cancelled.
  std::function<std::optional<ChosenPackageFiles>(QWidget* owner)> choosePackageFiles;
  /// Asks for the saved file to write or to open; none when the user cancelled.
  std::function<std::optional<std::string>(QWidget* owner, SavedFileDialog purpose)> chooseSavedFile;
  /// Asks for the MIDI file to load; none when the user cancelled.
  std::function<std::optional<std::string>(QWidget* owner)> chooseMidiFile;
  /// Lists the package files that failed to install.
  std::function<void(QWidget* owner, const std::vector<std::string>& failed)> showInstallFailures;
};

} // namespace pages
