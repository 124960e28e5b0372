// A floating transport bar hears which window took over from the frame: a plug-in window, or
// none when the frame itself or any other window becomes active.
#include "app/CVelmoApp.h"
#include "app/ui/CMainFrame.h"
#include "app/ui/CTPToolBar.h"
#include "app/ui/TransportBarInterfaces.h"
#include "app/ui/TransportBarRegistry.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/ComRuntime.h"
#include "platform/registry/Registry.h"
#include "platform/registry/tests/TestHome.h"
#include "pluginhost/ui/CPinFrame.h"

#include "app/ui/tests/TestApp.h"

#include <QTest>

#include <gtest/gtest.h>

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

class Page final : public com::ComObject<IPropertyPage, ITransportBarPage> {
 public:
  HRESULT SetPageSite(IPropertyPageSite*) override { return S_OK; }
  HRESULT Activate(HWND, const RECT*, BOOL) override { return S_OK; }
  HRESULT Deactivate() override { return S_OK; }
  HRESULT GetPageInfo(PROPPAGEINFO*) override { return E_NOTIMPL; }
  HRESULT SetObjects(ULONG, IUnknown**) override { return S_OK; }
  HRESULT Show(UINT) override { return S_OK; }
  HRESULT Move(const RECT*) override { return S_OK; }
  HRESULT IsPageDirty() override { return S_FALSE; }
  HRESULT Apply() override { return S_OK; }
  HRESULT Help(LPCOLESTR) override { return E_NOTIMPL; }
  HRESULT TranslateAccelerator(MSG*) override { return S_FALSE; }
  HRESULT OnFloat() override { return S_OK; }
  HRESULT OnDock(DWORD) override { return S_OK; }
  HRESULT GetSize(DWORD, SIZE* size) override {
    *size = {120, 24};
    return S_OK;
  }
  HRESULT SetState(DWORD) override { return S_OK; }
  HRESULT SetActiveFrame(HWND frame) override {
    ActiveFrames().push_back(frame);
    return S_OK;
  }
};

class Control final : public com::ComObject<ITransportBarControl, ISpecifyPropertyPages> {
 public:
  HRESULT Connect(IUnknown*) override { return S_OK; }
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

TEST(CMainFrame, AFloatingTransportBarLearnsThePluginWindowThatTookOver) {
  App();
  registry::testing::TestHome home;
  Classes classes;
  registry::WriteDword(HKEY_LOCAL_MACHINE,
                       std::string(kTransportControlsKey) + "\\" + com::GuidToString(kControl), "Bar Type", 1);
  IAppShell shell;
  CVelmoApp velmo(shell, {}, "/");
  velmo.SetCurrentDocument(velmo.CreateSongDocument());
  CMainFrame frame(velmo, true);
  auto* bar = frame.findChild<CTPToolBar*>("111");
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
