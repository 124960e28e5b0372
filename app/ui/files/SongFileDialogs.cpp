/*
 * Asks the user for song paths through Qt's dialogs, or through a replacement when one is
 * installed. Callers go through CurrentSongFileDialogs() each time, and ScopedSongFileDialogs
 * switches the pointer it looks at. The Qt version is a single static object, which is why its
 * filter choice lasts from one call to the next.
 */
#include "app/ui/files/SongFileDialogs.h"

#include "app/ui/files/CDefFileDlg.h"
#include "app/ui/files/SongFileFilters.h"

#include <QFileDialog>

namespace app {

namespace {

/// Qt's dialogs. File Open remembers the filter last used while the program runs.
class QtSongFileDialogs final : public SongFileDialogs {
 public:
  std::string ChooseSongToOpen(QWidget* owner) override {
    const QStringList filters = SongFileFilters();
    QFileDialog dialog(owner);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.value(m_filterIndex));
    // The default extension follows the filter: project, MIDI or chunked song file.
    static const char* const kExtensions[] = {"", "cws", "mid", "zws", ""};
    // The table runs parallel to the filters of SongFileFilters(), so a change to their order or
    // number must be made here too. The combined filter and "All files" add no extension.
    dialog.setDefaultSuffix(kExtensions[m_filterIndex]);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    // This is reached only after a confirmed choice, so cancelling keeps the previous filter.
    m_filterIndex = ShownFilterIndex(filters, dialog.selectedNameFilter());
    return dialog.selectedFiles().first().toStdString();
  }

  bool ChooseSaveFile(QWidget* owner, std::string& path, std::int32_t& type) override {
    const QStringList filters = SaveFileFilters();
    QFileDialog dialog(owner);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix("cws");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    // The type has to come from the filter and not from the file name, since several save filters
    // share the extensions "cws" and "mid".
    type = SaveTypeOfFilter(ShownFilterIndex(filters, dialog.selectedNameFilter()));
    path = dialog.selectedFiles().first().toStdString();
    return true;
  }

  std::string ChooseDefaultFile(QWidget* owner, const std::string& current) override {
    CDefFileDlg dialog(QString::fromStdString(current), owner);
    dialog.setWindowTitle("Default File");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first().toStdString();
  }

 private:
  int m_filterIndex = 0;
};

SongFileDialogs* g_installed = nullptr;

} // namespace

SongFileDialogs& CurrentSongFileDialogs() {
  // Built on the first call, even when a replacement is installed, and kept until the program
  // ends.
  static QtSongFileDialogs qt;
  return g_installed ? *g_installed : qt;
}

// Scopes can be nested, each one remembering the pointer it replaced. They must end in reverse
// order, or an older pointer would be put back too early.
ScopedSongFileDialogs::ScopedSongFileDialogs(SongFileDialogs& dialogs) : m_previous(g_installed) {
  g_installed = &dialogs;
}

ScopedSongFileDialogs::~ScopedSongFileDialogs() { g_installed = m_previous; }

} // namespace app
