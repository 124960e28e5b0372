// The least master-track plug-in in the master-track section: its tempo row, its label and
// its row settings in the page host dialog.
#include "outside/mastertrack/CMasterTrackPlugin.h"
#include "outside/mastertrack/CRowSettingsPage.h"
#include "outside/mastertrack/CTempoRowPage.h"

#include "platform/com/ClassFactory.h"
#include "platform/com/ComRuntime.h"
#include "platform/registry/tests/TestHome.h"
#include "pluginhost/ui/CMasterTrackSection.h"
#include "pluginhost/ui/CPageHostDlg.h"
#include "pluginhost/ui/CParamPaneWnd.h"
#include "pluginhost/ui/tests/TestMasterTrackOwner.h"

#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace mastertrack {
namespace {

// Each test gets its own registry home, in-process registrations of the three classes, and a
// section that has already loaded the plug-in. Members are destroyed in reverse order, so the
// section goes before the owner it was attached to, and the home goes last.
class LeastMasterTrack : public ::testing::Test {
 protected:
  void SetUp() override {
    Register<CMasterTrackPlugin>(kClsidMasterTrack);
    Register<CTempoRowPage>(kClsidTempoRowPage);
    Register<CRowSettingsPage>(kClsidRowSettingsPage);
    // The list entry and the class objects must both be in place before LoadMasterPlugin; the
    // display name is the one the module registers for the plug-in.
    pagetest::ListMasterTrackPlugin(com::GuidToString(kClsidMasterTrack), "MstrTrkSect");
    m_section.AttachPlugin(&m_owner);
    ASSERT_TRUE(m_section.LoadMasterPlugin());
  }
  void TearDown() override {
    for (DWORD cookie : m_cookies) CoRevokeClassObject(cookie);
  }
  template <class T>
  void Register(const CLSID& clsid) {
    DWORD cookie = 0;
    CoRegisterClassObject(clsid, com::MakeClassFactory<T>().Get(), CLSCTX_INPROC_SERVER,
                          REGCLS_MULTIPLEUSE, &cookie);
    m_cookies.push_back(cookie);
  }
  // Switches the tempo row on and grows the strip by its height, as the track view does.
  LONG ShowTempoRow() {
    LONG height = 0;
    EXPECT_TRUE(m_section.ToggleItem(0, &height));
    // Only the height grows; ToggleItem reports the change and leaves resizing to its caller.
    m_section.resize(m_section.width(), m_section.height() + static_cast<int>(height));
    return height;
  }

  registry::testing::TestHome m_home;
  std::vector<DWORD> m_cookies;
  pagetest::TestMasterTrackOwner m_owner;
  pluginui::CMasterTrackSection m_section;
};

TEST_F(LeastMasterTrack, OneTempoItemAndOneSettingsEntry) {
  ASSERT_EQ(m_section.Items().size(), 1u);
  EXPECT_EQ(m_section.Items()[0].label, "Tempo");
  ASSERT_EQ(m_section.Entries().size(), 1u);
  EXPECT_EQ(m_section.Entries()[0].menuText, "Tempo Row...");
  EXPECT_EQ(m_section.height(), 0) << "an empty strip until a row is on";
}

TEST_F(LeastMasterTrack, TheTempoRowMarksEveryBarWhereTheViewPutsIt) {
  EXPECT_EQ(ShowTempoRow(), kDefaultRowHeight);
  m_section.show();
  const QImage picture = m_section.grab().toImage();
  const QColor mark(40, 60, 120);
  // Bars at ticks 0 and 3840 lie at pixels 0 and 384 (10 ticks a pixel); the page's own
  // border lies 2 pixels outside the strip.
  EXPECT_EQ(picture.pixelColor(384 - 2, 5), mark);
  // Pixel 200 lies between the bars at 0 and 384, so a row filled with the mark's colour would
  // fail here.
  EXPECT_NE(picture.pixelColor(200, 5), mark);

  QWidget parent;
  pluginui::CParamPaneWnd pane(&parent, QRect(0, 0, 80, kDefaultRowHeight), false);
  pane.SetSection(&m_section);
  const QImage labels = pane.grab().toImage();
  bool white = false;
  // One white pixel anywhere in columns 30 to 79 is enough, which keeps the check independent of
  // the font and the label's exact place.
  for (int x = 30; x < 80; ++x)
    for (int y = 0; y < kDefaultRowHeight; ++y) white |= labels.pixelColor(x, y) == QColor(Qt::white);
  EXPECT_TRUE(white) << "the row's label beside it";
}

TEST_F(LeastMasterTrack, TheRowSettingsOpenInThePageHostDialogAndApplyOnOk) {
  // Stays -1 if the runner is never called or stops at a failed ASSERT, which leaves only the
  // lambda; the check for 1 below then fails too.
  int enabledAfterChange = -1;
  m_section.SetDialogRunner([&](pluginui::CPageHostDlg& dialog) {
    ASSERT_TRUE(dialog.OnInitDialog());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Tempo Row"));
    auto* height = dialog.findChild<QSpinBox*>(QStringLiteral("RowHeight"));
    ASSERT_NE(height, nullptr);
    height->setValue(30);
    // Read before OnOK, while the change is still pending.
    enabledAfterChange = dialog.Button(pluginui::kIdApply)->isEnabled();
    dialog.OnOK();
  });
  m_section.EditItem(0);
  EXPECT_EQ(enabledAfterChange, 1) << "a change lights Apply";
  EXPECT_EQ(ShowTempoRow(), 30) << "OK applied the new height";
}

} // namespace
} // namespace mastertrack
