// Installing package files the user has: chosen in the open dialog, or passed as paths (one
// or several joined by "||"). Each file is copied into the package folder (through a temporary
// file and a rename), verified on a thread of its own while the window keeps answering, and
// installed by the navigation manager, with a progress dialog and, at
// the end, the list of files that failed, each named as the user gave it with the reason it was
// refused. A request that comes while an installation runs (from a dialog it shows, a second
// start of the program) waits for it and runs next.
#include "content/pages/CLeafwardenOb.h"

#include "content/navigation/BstrText.h"
#include "content/pathwarden/IPathwardenInstaller.h"
#include "content/pages/TextReplace.h"
#include "content/pages/WindowWidgets.h"
#include "content/pages/download/CInstallDialog.h"
#include "content/pages/download/DownloadFolder.h"
#include "content/pages/download/DownloadSession.h"
#include "content/pages/download/PathList.h"
#include "content/pages/download/VerifyAside.h"
#include "platform/com/ErrorInfo.h"
#include "shared/files/FilePaths.h"

#include <QProgressBar>

#include <filesystem>

namespace pages {

namespace {

using navigation::OwnedBstr;

com::ComPtr<IPathwardenInstaller> InstallerOf(IPathwarden* navigation) {
  com::ComPtr<IPathwardenInstaller> installer;
  if (navigation && FAILED(navigation->QueryInterface(IPathwardenInstaller::kIid, installer.PutVoid())))
    installer = nullptr;
  return installer;
}

} // namespace

void CLeafwardenOb::InstallPackages(const std::string& pathList) {
  if (!InstallerOf(m_navigationManager.Get())) {
    // Before start-up has made the navigation manager: start-up installs them.
    m_pendingInstall = pathList;
    return;
  }
  std::vector<std::string> paths;
  // A request without the dialog copies the files, as the dialog does unless told otherwise.
  bool copy = true;
  if (pathList.empty() && m_services.choosePackageFiles) {
    if (auto chosen = m_services.choosePackageFiles(MainFrameWidget(m_mainWindow.Get()))) {
      paths = std::move(chosen->paths);
      copy = chosen->copy;
    }
  }
  SplitPathList(paths, pathList);
  // The catalogue the installed files were made for stays as it is.
  m_catalogUpdateStopped = true;
  if (!paths.empty()) InstallPackageFiles(paths, copy);
}

void CLeafwardenOb::RunPendingInstall() {
  if (!m_pendingInstall) return;
  const std::string paths = std::move(*m_pendingInstall);
  m_pendingInstall.reset();
  InstallPackages(paths);
}

int CLeafwardenOb::InstallPackageFiles(const std::vector<std::string>& files, bool copy) {
  if (files.empty()) return 0;
  if (m_installsRunning) {
    m_queuedInstalls.push_back({files, copy});
    return 1;
  }
  const com::ComPtr<IPathwardenInstaller> installer = InstallerOf(m_navigationManager.Get());
  if (!installer) return 0;
  ++m_installsRunning;
  m_navigationManager->SetViewState(0);
  const DownloadSession session;
  CInstallDialog dialog(MainFrameWidget(m_mainWindow.Get()));
  const int steps = 2 * static_cast<int>(files.size());
  dialog.Progress()->setRange(0, steps);
  dialog.Progress()->setValue(0);
  dialog.show();
  CInstallDialog::PumpMessages();

  const std::string root = PackageDownloadFolder();
  std::vector<std::string> failed;
  const auto failRest = [&](std::size_t from) { failed.insert(failed.end(), files.begin() + static_cast<long>(from), files.end()); };
  for (std::size_t i = 0; i < files.size(); ++i) {
    std::vector<std::string> target{files[i]};
    bool copiedHere = false;
    if (copy) {
      dialog.setWindowTitle(QObject::tr("Copying..."));
      dialog.SetTitle(files[i]);
      const bool copied = files::CreateDirectoryPath(root) && files::CopyFilesToFolder(target, root, {});
      copiedHere = copied && target[0] != files[i];
      dialog.Progress()->setValue(static_cast<int>(2 * i + 1));
      CInstallDialog::PumpMessages();
      if (dialog.IsCancelled()) {
        failRest(i);
        break;
      }
      // A copy that failed over an existing file installs the file that is there.
      if (!copied) target = {root + "/" + std::filesystem::path(files[i]).filename().string()};
      if (!copied && !files::FileExists(target[0])) {
        failed.push_back(files[i]);
        continue;
      }
    }
    dialog.setWindowTitle(QObject::tr("Installing..."));
    dialog.SetTitle(files[i]);
    CInstallDialog::PumpMessages();
    VerifyAside(target[0]);
    SetErrorInfo(0, nullptr);
    if (FAILED(installer->InstallPackage(OwnedBstr(target[0]).Get()))) {
      std::string reason = com::TakeThreadErrorDescription();
      // The refused copy goes again: left in the package folder it would only be refused anew.
      std::error_code ignored;
      if (copiedHere) {
        std::filesystem::remove(target[0], ignored);
        ReplaceAll(reason, target[0], files[i]);  // the reason names the file the user knows
      }
      // Named as the user gave it: the copy is gone, the user's file is what the user knows.
      failed.push_back(reason.empty() ? files[i] : files[i] + ": " + reason);
    }
    dialog.Progress()->setValue(static_cast<int>(2 * i + 2));
    CInstallDialog::PumpMessages();
    if (dialog.IsCancelled()) {
      failRest(i + 1);
      break;
    }
  }
  dialog.hide();
  if (!failed.empty() && m_services.showInstallFailures)
    m_services.showInstallFailures(MainFrameWidget(m_mainWindow.Get()), failed);
  m_navigationManager->SetViewState(1);
  --m_installsRunning;
  if (!m_installsRunning && !m_queuedInstalls.empty()) {
    const QueuedInstall next = std::move(m_queuedInstalls.front());
    m_queuedInstalls.erase(m_queuedInstalls.begin());
    InstallPackageFiles(next.files, next.copy);
  }
  return static_cast<int>(files.size() - failed.size());
}

} // namespace pages
