// The program actions on the package of the current page: uninstalling it (after asking) and
// installing a package configuration file for it.
#include "content/pages/CLeafwardenOb.h"

#include "content/navigation/BstrText.h"
#include "content/pathwarden/IPathwardenInstaller.h"
#include "content/pages/WindowWidgets.h"
#include "shared/files/FilePaths.h"

#include <QFileDialog>

namespace pages {

namespace {

using navigation::OwnedBstr;

} // namespace

// Gives nothing when there is no navigation manager, when the call fails or when the guid is
// empty. A success code alone does not prove that there is a package, so the text is tested as
// well.
std::optional<std::string> CLeafwardenOb::CurrentPackageGuid() const {
  OwnedBstr guid;
  if (!m_navigationManager || FAILED(m_navigationManager->GetCurrentPackageGUID(guid.Out())) || guid.Text().empty())
    return std::nullopt;
  return guid.Text();
}

// The installer and the question service are both required before anything else happens: where the
// user cannot be asked, nothing is removed.
void CLeafwardenOb::UninstallCurrentPackage() {
  com::ComPtr<IPathwardenInstaller> installer;
  if (!m_navigationManager ||
      FAILED(m_navigationManager->QueryInterface(IPathwardenInstaller::kIid, installer.PutVoid())) || !m_services.askYesNo)
    return;
  // A page of no package (the home page, a web page) has no title to uninstall.
  const auto guid = CurrentPackageGuid();
  if (!guid) {
    if (m_services.showMessage)
      m_services.showMessage(MainFrameWidget(m_mainWindow.Get()),
                             LocalizeText("The page shown belongs to no installed title: there is nothing to uninstall."),
                             LocalizeText("Uninstall Package"));
    return;
  }
  if (!m_services.askYesNo(MainFrameWidget(m_mainWindow.Get()),
                           LocalizeText("This will uninstall the title you are currently viewing, are you sure?"),
                           LocalizeText("Warning")))
    return;
  // Removes the package whose guid was read before the question. A page change while the question
  // is open does not alter which title goes.
  installer->RemovePackage(OwnedBstr(*guid).Get());
}

void CLeafwardenOb::UpdateCurrentPackageConfiguration() {
  com::ComPtr<IPathwardenInstaller> installer;
  if (!m_navigationManager ||
      FAILED(m_navigationManager->QueryInterface(IPathwardenInstaller::kIid, installer.PutVoid())))
    return;
  // Read before the file dialog opens, so the chosen configuration goes to the package that was
  // current when the action started.
  const auto guid = CurrentPackageGuid();
  if (!guid) return;
  const QString path =
      QFileDialog::getOpenFileName(MainFrameWidget(m_mainWindow.Get()), QString(), QString(), "CML files (*.cml)");
  // The dialog returns an empty path when the user cancels.
  if (path.isEmpty()) return;
  com::ComPtr<IStream> stream;
  // A file that cannot be opened ends the action without a message, and the package keeps its
  // configuration.
  if (FAILED(files::OpenFileStream(path.toStdString(), stream.Put())) || !stream) return;
  installer->InstallPackageConfiguration(OwnedBstr(*guid).Get(), stream.Get());
}

} // namespace pages
