/*
 * Starts the reporter, either as a short registration run or as a window with an event loop. The
 * command line is sorted into file lists that are stored for the whole program before a proxy can
 * ask for them. The proxy classes are then registered with COM, and the document's update makes
 * the view create the selected one. Scopes and declaration order govern the shutdown.
 */
#include "reporter/ui/zolm_courierApp.h"

#include "app/ui/QtMessageBoxService.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/ComRuntime.h"
#include "platform/sys/ModulePath.h"
#include "reporter/courier/CourierFiles.h"
#include "reporter/courier/CourierRegistration.h"
#include "reporter/ui/CMainFrame.h"
#include "reporter/ui/content_installer_proxy.h"
#include "reporter/ui/error_reporter_proxy.h"
#include "reporter/ui/zolm_courierView.h"

#include <QApplication>

#include <vector>

namespace courier {
namespace {

/// The class objects of the two proxies, registered for this process while it runs.
class ProxyClassObjects {
 public:
  ProxyClassObjects() {
    Register(kClsidErrorReporterProxy, com::MakeClassFactory<error_reporter_proxy>());
    Register(kClsidContentInstallerProxy, com::MakeClassFactory<content_installer_proxy>());
  }
  // Revokes just the registrations that succeeded, also when the second one failed.
  ~ProxyClassObjects() {
    for (DWORD cookie : m_cookies) CoRevokeClassObject(cookie);
  }
  bool Ok() const { return m_ok; }

 private:
  void Register(const CLSID& clsid, const com::ComPtr<IClassFactory>& factory) {
    DWORD cookie = 0;
    // After a failure the later classes are skipped, since m_ok is tested first.
    // REGCLS_MULTIPLEUSE lets one class object serve repeated creations, including those from this
    // process.
    if (m_ok && SUCCEEDED(CoRegisterClassObject(clsid, factory.Get(), CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie)))
      m_cookies.push_back(cookie);
    else
      m_ok = false;
  }
  std::vector<DWORD> m_cookies;
  bool m_ok = true;
};

} // namespace

int zolm_courierApp::Run(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  std::string commandLine;
  for (const std::string& argument : arguments) commandLine += argument + " ";
  switch (FindRegistrationSwitch(commandLine)) {
    // Both switches return before COM or Qt is started, so they need no display.
    case RegistrationSwitch::RegServer: return RegisterCourierServer(sys::ProgramPath()) ? 0 : 1;
    case RegistrationSwitch::UnregServer: return UnregisterCourierServer() ? 0 : 1;
    case RegistrationSwitch::None: break;
  }
  CCourierFileLists files = CCourierFileLists::Classify(arguments);
  files.AddPackagesOfFolders();
  // Must precede the window: the error reporter proxy reads these lists when it is initialised.
  SetCourierFiles(std::move(files));

  if (FAILED(CoInitialize(nullptr))) return 1;
  int result = 1;
  {
    // The inner block destroys the class objects, and the window before them, while COM is still
    // initialised.
    ProxyClassObjects classObjects;
    if (classObjects.Ok()) {
      QApplication application(argc, argv);
      // Nobody can answer a box on the offscreen platform: there the boxes go to standard
      // error with their default answers.
      app::QtMessageBoxService boxes;
      const bool offscreen = QGuiApplication::platformName() == "offscreen";
      sys::MessageBoxService* previousBoxes = offscreen ? nullptr : sys::SetMessageBoxService(&boxes);
      // Declared before the frame and so destroyed after it, because the view keeps a reference to
      // the document.
      zolm_courierDoc document;
      CMainFrame frame;
      auto* view = new zolm_courierView(document, &frame);
      frame.SetView(view);
      // The handler is set before the selection so that the update it causes is not missed.
      document.SetUpdateHandler([view] { view->OnDocumentUpdate(); });
      document.SelectReporterProxy();
      frame.show();
      result = application.exec();
      if (previousBoxes) sys::SetMessageBoxService(previousBoxes);
    }
  }
  CoUninitialize();
  return result;
}

} // namespace courier
