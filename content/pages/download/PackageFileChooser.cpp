/*
 * Runs one modal Qt file dialog with an added group box and returns what was picked. The two
 * options outlive the dialog by different routes: the copy flag sits in a file-level variable,
 * while the folder goes to the settings and is not part of the result, so a caller has to look it
 * up there. Both are stored the moment they change, so cancelling the dialog undoes neither.
 */
#include "content/pages/download/PackageFileChooser.h"

#include "content/pages/download/DownloadFolder.h"
#include "platform/com/WideText.h"
#include "shared/settings/Settings.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace pages {

namespace {

/// The copy choice of the dialog, from one request to the next while the program runs.
bool g_copyToLocalFolder = true;

} // namespace

std::optional<ChosenPackageFiles> ChoosePackageFiles(QWidget* owner) {
  QFileDialog dialog(owner);
  // Qt's own dialog has a widget layout, which the grid step below needs to place the options; a
  // native dialog offers none to extend.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::ExistingFiles);
  dialog.setNameFilter(QObject::tr("Tunelark Packages (*.dpk)"));

  auto* options = new QGroupBox(QObject::tr("Install Options"), &dialog);
  auto* row = new QHBoxLayout(options);
  auto* copy = new QCheckBox(QObject::tr("&Copy to local folder:"), options);
  auto* folder = new QLabel(options);
  folder->setTextFormat(Qt::PlainText);
  auto* select = new QPushButton(QObject::tr("&Select Folder"), options);
  row->addWidget(copy);
  row->addWidget(folder, 1);
  row->addWidget(select);
  const auto showFolder = [folder](const QString& path) {
    folder->setToolTip(path);
    // The label can still be narrow before the first layout, so the path gets at least 200 pixels;
    // the tooltip keeps it whole.
    folder->setText(folder->fontMetrics().elidedText(path, Qt::ElideMiddle, std::max(folder->width(), 200)));
  };
  showFolder(QString::fromStdString(PackageDownloadFolder()));
  // Set before the signal is connected, so the handler does not run and the label and button need
  // their state set by hand.
  copy->setChecked(g_copyToLocalFolder);
  folder->setEnabled(g_copyToLocalFolder);
  select->setEnabled(g_copyToLocalFolder);
  QObject::connect(copy, &QCheckBox::toggled, &dialog, [folder, select](bool checked) {
    g_copyToLocalFolder = checked;
    folder->setEnabled(checked);
    select->setEnabled(checked);
  });
  QObject::connect(select, &QPushButton::clicked, &dialog, [&dialog, showFolder] {
    const QString chosen = QFileDialog::getExistingDirectory(&dialog, QObject::tr("Choose a folder to install to"),
                                                             QString::fromStdString(PackageDownloadFolder()),
                                                             QFileDialog::DontUseNativeDialog);
    // A cancelled browser leaves the folder as it was.
    if (chosen.isEmpty()) return;
    showFolder(chosen);
    settings::WriteSetting(L"Installation", L"PackageInstallPath", com::FromUtf8(chosen.toStdString()).c_str());
  });
  if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
    grid->addWidget(options, grid->rowCount(), 0, 1, grid->columnCount());

  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  ChosenPackageFiles chosen;
  for (const QString& path : dialog.selectedFiles()) chosen.paths.push_back(path.toStdString());
  chosen.copy = g_copyToLocalFolder;
  if (chosen.paths.empty()) return std::nullopt;
  return chosen;
}

} // namespace pages
