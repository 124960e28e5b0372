// The entry points of the module "Leafwarden": the document and page manager, whose window
// manager and main frame come from the registered components, and its quick-help entry.
#include "content/pages/CLeafwardenOb.h"
#include "content/pages/LeafwardenIds.h"
#include "content/pages/download/CFailedDlg.h"
#include "content/pages/tabs/CTabManager.h"
#include "platform/com/Border.h"
#include "platform/com/ComModule.h"
#include "pluginsdk/PluginRegistration.h"
#include "shared/files/FilePaths.h"
#include "shared/settings/Settings.h"

#include <QGuiApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QScreen>

namespace {

constexpr CLSID kQuickHelpClass = com::GuidLiteral("{A8F2B9BD-A6A0-486A-9744-18920D898429}");
constexpr char kQuickHelpFile[] = "\\ZolmScore.chm";
/// The product web site's home page, shown by the website tab unless the setting names another.
constexpr char kDefaultWebsite[] = "https://zolm.example/";

// Collects what the manager takes from the system: values read once here, and callbacks that run
// later with the owner widget they are given. A change of screen or setting therefore reaches only
// a manager created afterwards.
pages::LeafwardenServices SystemServices() {
  pages::LeafwardenServices services;
  // The function passes its own address because that lies in this module, whichever program has
  // loaded it.
  services.moduleFolder = files::GetModuleFolder(reinterpret_cast<const void*>(&SystemServices));
  // With no primary screen, both sizes keep the defaults of LeafwardenServices.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    services.screenWidth = screen->geometry().width();
    services.screenHeight = screen->geometry().height();
  }
  services.websiteUrl = settings::ReadSettingText(L"Installation", L"Website", kDefaultWebsite);
  services.askYesNo = [](QWidget* owner, const std::string& text, const std::string& caption) {
    return QMessageBox::question(owner, QString::fromStdString(caption), QString::fromStdString(text)) == QMessageBox::Yes;
  };
  services.showMessage = [](QWidget* owner, const std::string& text, const std::string& caption) {
    QMessageBox::information(owner, QString::fromStdString(caption), QString::fromStdString(text));
  };
  services.choosePackageFiles = &pages::ChoosePackageFiles;
  services.chooseSavedFile = &pages::ChooseSavedFile;
  services.chooseMidiFile = [](QWidget* owner) -> std::optional<std::string> {
    const QString path =
        QFileDialog::getOpenFileName(owner, QString(), QString(), "Midi Files (*.mid);;All Files (*.*)");
    // Cancelling gives an empty path, which becomes none, so a caller has one case to test.
    if (path.isEmpty()) return std::nullopt;
    return path.toStdString();
  };
  services.showInstallFailures = [](QWidget* owner, const std::vector<std::string>& failed) {
    pages::CFailedDlg(failed, owner).exec();
  };
  // The address is copied into the closure, because `services` is a local and the callback runs
  // after this function has returned.
  services.createTabManager = [website = services.websiteUrl](IWMWindow* mainWindow, pages::TabHost& host) {
    return std::make_unique<pages::CTabManager>(mainWindow, host, website);
  };
  return services;
}

HRESULT CreateManager(REFIID iid, void** object) noexcept {
  // The out pointer is checked, then cleared, before anything can fail, so that a failed creation
  // leaves the caller with null and not with an old value.
  if (!object) return E_POINTER;
  *object = nullptr;
  // An exception leaving this noexcept function would end the process, so the work that can throw
  // runs inside CallAtBorder.
  return com::CallAtBorder([&] {
    // This pointer's reference lasts for the scope only. If QueryInterface refuses `iid`, its
    // release lets the new manager go; otherwise the reference handed to the caller keeps it
    // alive.
    com::ComPtr<pages::CLeafwardenOb> manager = com::MakeObject<pages::CLeafwardenOb>(SystemServices());
    return manager->QueryInterface(iid, object);
  });
}

const com::ClassEntry kClasses[] = {
    {kClsidLeafwardenOb, kLeafwardenProgId, kLeafwardenVersionIndependentProgId, "Apartment",
     "Leafwarden.LeafwardenOb", &CreateManager},
};

// The quick-help entry is an extra: it never fails the registration.
HRESULT RegisterModule(const void* addressInModule) {
  const HRESULT hr = com::ModuleRegisterServer(kClasses, addressInModule);
  // A failed class registration is returned as it is, and the quick-help entry is then not
  // attempted.
  if (FAILED(hr)) return hr;
  pluginsdk::RegisterQuickHelp(kQuickHelpClass, kQuickHelpFile);
  return S_OK;
}

HRESULT UnregisterModule() {
  // Whatever the cause, a failure is reported as SELFREG_E_CLASS, and the quick-help entry then
  // stays registered.
  if (FAILED(com::ModuleUnregisterServer(kClasses))) return SELFREG_E_CLASS;
  pluginsdk::UnregisterQuickHelp(kQuickHelpClass);
  return S_OK;
}

} // namespace

ZOLM_COM_MODULE_REGISTERED_BY(kClasses, RegisterModule, UnregisterModule)
