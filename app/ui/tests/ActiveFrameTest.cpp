// A floating transport bar hears which window took over from the frame: a plug-in window, or
// none when the frame itself or any other window becomes active; its control starts the bar's
// drag through the host; the modal-window watch moves it out of a modal dialog's way.
#include "app/CVelmoApp.h"
#include "app/ui/CMainFrame.h"
#include "app/ui/CModalDlgCheck.h"
#include "app/ui/QtAppShell.h"
#include "app/ui/CTPToolBar.h"
#include "app/ui/TransportBarInterfaces.h"
#include "app/ui/TransportBarRegistry.h"
#include "app/ui/tests/QuietTransportBarPage.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/ComRuntime.h"
#include "platform/registry/Registry.h"
#include "platform/registry/tests/TestHome.h"
#include "pluginhost/ui/CPinFrame.h"

#include "app/ui/tests/TestApp.h"

#include <QDialog>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace app {
namespace {

using testing::App;

constexpr CLSID kControl = com::GuidLiteral("{3C1F7A20-6B4D-4E8A-9D2F-7A51C0E4B361}");
constexpr CLSID kPage = com::GuidLiteral("{3C1F7A21-6B4D-4E8A-9D2F-7A51C0E4B361}");

/// The windows the bar's page was told about, in order.
std::vector<HWND>& ActiveFrames() {
  static std::vector<HWND> frames;
  return frames;
}

class Page final : public app::testing::QuietTransportBarPage {
 public:
  HRESULT GetSize(DWORD, SIZE* size) override {
    *size = {120, 24};
    return S_OK;
  }
  HRESULT SetActiveFrame(HWND frame) override {
    ActiveFrames().push_back(frame);
    return S_OK;
  }
};

/// The host the last control was connected to.
com::ComPtr<ITransportBarHost>& ConnectedHost() {
  static com::ComPtr<ITransportBarHost> host;
  return host;
}

class Control final : public com::ComObject<ITransportBarControl, ISpecifyPropertyPages> {
 public:
  HRESULT Connect(IUnknown* host) override {
    return host->QueryInterface(IID_ITransportBarHost, reinterpret_cast<void**>(ConnectedHost().Put()));
  }
  HRESULT Disconnect() override { return S_OK; }
  HRESULT Notify(const TransportBarRequest*) override { return S_OK; }
  HRESULT GetPages(CAUUID* pages) override { return ListOnePage(pages, kPage); }
};

/// Registers both classes while it lives.
struct Classes {
  Classes() {
    CoRegisterClassObject(kControl, com::MakeClassFactory<Control>().Get(), CLSCTX_INPROC_SERVER,
                          REGCLS_MULTIPLEUSE, &cookies[0]);
    CoRegisterClassObject(kPage, com::MakeClassFactory<Page>().Get(), CLSCTX_INPROC_SERVER,
                          REGCLS_MULTIPLEUSE, &cookies[1]);
  }
  ~Classes() {
    for (DWORD cookie : cookies) CoRevokeClassObject(cookie);
  }
  DWORD cookies[2] = {};
};

/// Lists the fake control under the transport-bar key.
void RegisterControl() {
  App();
  registry::WriteDword(HKEY_LOCAL_MACHINE,
                       std::string(kTransportControlsKey) + "\\" + com::GuidToString(kControl), "Bar Type", 1);
}

/// A shown frame with one transport bar over the fake control.
struct BarFrame {
  ~BarFrame() { ConnectedHost().Reset(); }
  registry::testing::TestHome home;
  Classes classes;
  bool registered = (RegisterControl(), true);  // before the frame makes its bars
  IAppShell shell;
  CVelmoApp velmo{shell, {}, "/"};
  song::CVelmoDoc* song = [this] {
    velmo.SetCurrentDocument(velmo.CreateSongDocument());
    return velmo.CurrentDocument();
  }();
  CMainFrame frame{velmo, true};
  CTPToolBar* bar = frame.findChild<CTPToolBar*>("111");
};

TEST(CTPToolBar, TheControlStartsTheBarsDragThroughItsHost) {
  BarFrame f;
  ASSERT_NE(f.bar, nullptr);
  ASSERT_TRUE(ConnectedHost());
  f.frame.resize(900, 300);
  QCoreApplication::processEvents();
  const QPoint grabbed(f.bar->width() - 4, 4);
  const QPoint start = f.bar->mapToGlobal(grabbed);
  EXPECT_EQ(ConnectedHost()->StartDrag(grabbed.x(), grabbed.y()), S_OK);
  const QPoint end = start + QPoint(160, 160);
  QMouseEvent move(QEvent::MouseMove, f.bar->mapFromGlobal(end), end, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(f.bar, &move);
  QMouseEvent release(QEvent::MouseButtonRelease, f.bar->mapFromGlobal(end), end, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(f.bar, &release);
  EXPECT_TRUE(f.bar->isWindow()) << "dragged off the dock, it floats";
}

TEST(QtAppShell, TheWatchMovesTheFloatingTransportBarsOutOfAModalDialogsWay) {
  registry::testing::TestHome home;
  Classes classes;
  RegisterControl();
  QtAppShell shell;
  CVelmoApp velmo(shell, {}, "/");
  shell.SetApp(&velmo);
  song::CVelmoDoc* doc = velmo.CreateSongDocument();
  velmo.SetCurrentDocument(doc);
  ASSERT_TRUE(shell.CreateMainFrame(*doc));
  shell.StartWatcher();
  auto* bar = shell.Frame()->findChild<CTPToolBar*>("111");
  ASSERT_NE(bar, nullptr);
  shell.Frame()->show();
  const auto withDialogUp = [&shell](const std::function<void()>& check) {
    QDialog dialog;
    dialog.setModal(true);
    dialog.show();
    QApplication::processEvents();
    shell.Watcher()->Check();
    check();
    dialog.close();
    QApplication::processEvents();
    shell.Watcher()->Check();
  };
  withDialogUp([bar] { EXPECT_FALSE(bar->isHidden()) << "docked, it stays in the frame"; });
  bar->FloatAt(QPoint(40, 40));
  withDialogUp([bar] { EXPECT_TRUE(bar->isHidden()) << "floating, it leaves"; });
  EXPECT_FALSE(bar->isHidden()) << "and comes back";
  shell.DestroyFrame();
  ConnectedHost().Reset();
}

TEST(CMainFrame, AFloatingTransportBarLearnsThePluginWindowThatTookOver) {
  BarFrame f;
  CMainFrame& frame = f.frame;
  CTPToolBar* bar = f.bar;
  ASSERT_NE(bar, nullptr);
  bar->FloatAt(QPoint(40, 40));
  ASSERT_TRUE(bar->isWindow());

  // Each activation change tells the bar once: the plug-in window that took over, or none.
  auto told = [](QWidget& window) {
    ActiveFrames().clear();
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    return ActiveFrames();
  };
  pluginui::CPinFrame pin(&frame);
  pluginui::CPinFrame nextPin(&frame);
  QWidget other;
  told(frame);
  EXPECT_EQ(told(pin), std::vector<HWND>{reinterpret_cast<HWND>(&pin)});
  EXPECT_EQ(told(nextPin), std::vector<HWND>{reinterpret_cast<HWND>(&nextPin)}) << "from one to the other";
  EXPECT_EQ(told(pin), std::vector<HWND>{reinterpret_cast<HWND>(&pin)});
  EXPECT_EQ(told(frame), std::vector<HWND>{nullptr});
  EXPECT_EQ(told(other), std::vector<HWND>{nullptr});
}

} // namespace
} // namespace app
