#pragma once
// The file dialogs for saved files: "Zolm Save Files (*.zolm)", default extension "zolm",
// starting in the folder of the last saved file chosen.
// [UI thread]

#include <optional>
#include <string>

class QWidget;

namespace pages {

enum class SavedFileDialog {
  Save,  ///< asks before replacing a file; the folder must exist
  Open,  ///< the file must exist
};

/// The path the user chose over `owner`; none when the dialog was cancelled.
std::optional<std::string> ChooseSavedFile(QWidget* owner, SavedFileDialog purpose);

} // namespace pages
