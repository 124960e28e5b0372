// An insert effect's editor window over an effect from a Debian package (swh-lv2's simple
// amplifier served by the LV2 bridge), and the preset list dialog it opens.
#include "plugins/mixer/ui/tests/MixerUiTestSupport.h"

#include "mixengine/lv2/Lv2Catalog.h"
#include "mixengine/tests/SystemLv2Bridge.h"
#include "platform/com/ComRuntime.h"
#include "platform/registry/tests/TestHome.h"
#include "platform/sys/FakeMessageBoxService.h"
#include "plugins/mixer/CMixerUnit.h"
#include "plugins/mixer/tests/MixerFixture.h"
#include "plugins/mixer/ui/effects/CEffectFrame.h"
#include "plugins/mixer/ui/effects/CEffectView.h"
#include "plugins/mixer/ui/effects/CParameterSetupListDlg.h"
#include "pluginsdk/pages/EffectParametersPage.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>

#include <gtest/gtest.h>


namespace mixerui {
namespace {

using mixer::PresetEdit;

// ---- The preset list dialog ---------------------------------------------------------------------

struct ListDialog {
  // Members are built top down and destroyed in reverse. The application and module resources
  // therefore exist before the dialog widget, and the fake message box service is in place before
  // the dialog can report anything.
  mixeruitest::ModuleResources resources;
  sys::FakeMessageBoxService boxes;
  sys::ScopedMessageBoxService scoped{boxes};
  CParameterSetupListDlg dialog{nullptr};

  // The presets on offer, the longest name allowed and the characters a new name may not contain.
  ListDialog() { dialog.Setup({"Warm", "Bright", "Soft"}, 31, "./:!\\"); }
  void Type(const char* name) { dialog.NameEdit().setText(name); }
};

TEST(CParameterSetupListDlg, DeletionsThenTheNewNameAreTheChanges) {
  ListDialog d;
  // Row 0 is "Warm". Only this first deletion selects a row. The second relies on the selection
  // having moved to "Bright" by itself.
  d.dialog.Names().setCurrentRow(0);
  d.dialog.OnDelete();
  EXPECT_EQ(d.dialog.Names().currentItem()->text(), "Bright") << "the entry now in its place";
  d.dialog.OnDelete();
  d.Type("Loud");
  d.dialog.accept();
  EXPECT_EQ(d.dialog.result(), QDialog::Accepted);
  // Each entry is {remove, name}. The two deletions come in the order they were made and the
  // accepted name comes last.
  const std::vector<PresetEdit> expected = {{true, "Warm"}, {true, "Bright"}, {false, "Loud"}};
  // The size is asserted first because the loop indexes Changes() by the expected count.
  ASSERT_EQ(d.dialog.Changes().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(d.dialog.Changes()[i].remove, expected[i].remove);
    EXPECT_EQ(d.dialog.Changes()[i].name, expected[i].name);
  }
  EXPECT_EQ(d.dialog.NameEdit().maxLength(), 31);
}

TEST(CParameterSetupListDlg, RefusedNamesKeepTheDialogOpen) {
  // "soft" clashes with the existing "Soft", so names are compared without regard to case. The row
  // of dashes is the text of the preset list's separator and is refused with the same message as a
  // taken name. "a/b" and "v1.2" each contain a character from the forbidden set given to Setup.
  const struct {
    const char* name;
    UINT message;
  } cases[] = {{"soft", 32842}, {"----------", 32842}, {"a/b", 32837}, {"v1.2", 32837}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh dialog for each name keeps the count of shown boxes at one and the list of changes
    // empty.
    ListDialog d;
    d.Type(c.name);
    d.dialog.accept();
    EXPECT_NE(d.dialog.result(), QDialog::Accepted);
    ASSERT_EQ(d.boxes.Shown().size(), 1u);
    EXPECT_EQ(d.boxes.Shown()[0].stringId, c.message);
    // The refused text ends up fully selected, so the next keystroke replaces it.
    EXPECT_EQ(d.dialog.NameEdit().selectedText(), c.name);
    EXPECT_TRUE(d.dialog.Changes().empty());
  }
  ListDialog empty;
  // Row 2 is "Soft". With the name field left empty, the deletion is the only change reported.
  empty.dialog.Names().setCurrentRow(2);
  empty.dialog.OnDelete();
  empty.dialog.accept();
  EXPECT_EQ(empty.dialog.result(), QDialog::Accepted) << "an empty name closes with the deletions";
  ASSERT_EQ(empty.dialog.Changes().size(), 1u);
  EXPECT_TRUE(empty.dialog.Changes()[0].remove);
}

// ---- The editor window ------------------------------------------------------------------------

using lv2bridge::testing::kAmpUri;

// Puts the amplifier into insert slot 1 of CH unit 0 and installs the real editor factory, so that
// asking the slot for its editor opens a CEffectFrame. Tests reach the effect through Slot() and
// the window through Open().
class EffectEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip here bypasses the test body but TearDown still runs, so TearDown has to cope with a
    // rig that was not created.
    if (!lv2bridge::testing::HasSystemAmp()) GTEST_SKIP() << lv2bridge::testing::kNoSystemAmp;
    ASSERT_EQ(m_bridge.LoadAndRegister(), "");
    m_rig = std::make_unique<mixertest::MixerRig>();
    m_rig->owner.effects = {m_amp};
    m_rig->owner.folder = m_home.Folder() + "/";
    m_unit = m_rig->mixer.FindUnit(mixer::kUnitCh, 0);
    // Slot indexes count from 0 while the window title counts from 1: unit 0, slot 1 is shown as
    // "CH1: 2".
    m_unit->SetInsert(1, {1, 0, m_amp});
    ASSERT_NE(Slot(), nullptr);
    // The setter hands back the factory it replaces, which TearDown reinstates so later tests are
    // unaffected.
    m_oldFactory = mixer::SetEffectEditorFactory(&OpenEffectEditor);
  }
  void TearDown() override {
    // The rig owns the mixer, so its slots go while the bridge module and the Qt resources, both
    // fixture members, are still alive. m_unit points into the rig and must not be used after
    // this.
    m_rig.reset();
    mixer::SetEffectEditorFactory(m_oldFactory);
  }
  mixer::CInsertSlot* Slot() const { return m_unit->GetInsert(1); }
  CEffectFrame* Open() {
    Slot()->ShowEditor();
    // The result is null when the slot has no editor or has one of another type, so callers assert
    // it before use.
    return dynamic_cast<CEffectFrame*>(Slot()->Editor());
  }
  float Gain() const {
    // The start value stays if GetParam writes nothing, which makes a failed read show as a level
    // no test expects.
    float value = -1000;
    Slot()->Parameters()->GetParam(0, &value);
    return value;
  }

  // The order of these members matters: m_rig is declared after the resources, the scratch home
  // and the bridge, so it would also be destroyed before them.
  mixeruitest::ModuleResources m_resources;
  registry::testing::TestHome m_home;
  lv2bridge::testing::BridgeModule m_bridge;
  CLSID m_amp = lv2bridge::ClassIdForUri(kAmpUri);
  std::unique_ptr<mixertest::MixerRig> m_rig;
  mixer::CMixerUnit* m_unit = nullptr;
  mixer::EffectEditorFactory m_oldFactory = nullptr;
};

TEST_F(EffectEditor, ItsOnePageShowsNoTabsAndMovesTheParameterAtOnce) {
  CEffectFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->windowTitle().endsWith(" [ CH1: 2 ] : Parameters")) << frame->windowTitle().toStdString();
  pluginpages::PageHost& host = frame->View().Host();
  ASSERT_EQ(host.PageCount(), 1);
  EXPECT_FALSE(host.TabsShown());
  auto* page = dynamic_cast<pluginpages::EffectParametersPage*>(host.ActivePage()->page.Get());
  ASSERT_NE(page, nullptr);
  QSlider* gain = page->Slider(0);
  ASSERT_NE(gain, nullptr);
  const float before = Gain();
  // Setting the slider from code emits its change signal straight away, so the effect's gain can
  // be read on the next line without running the event loop or pressing an apply button.
  gain->setValue(gain->maximum());
  EXPECT_GT(Gain(), before) << "the site applied the move";
  // The move has already reached the effect, so nothing is left for the page to apply.
  EXPECT_EQ(page->IsPageDirty(), S_FALSE);

  Slot()->ShowEditor();
  EXPECT_EQ(Slot()->Editor(), frame) << "one window per slot";
  // A default descriptor empties the slot. `frame` is not touched after this because its window
  // went with the effect.
  m_unit->SetInsert(1, mixer::InsertSlotDescriptor{});
  EXPECT_EQ(m_unit->GetInsert(1), nullptr) << "removing the effect closed its window";
}

TEST_F(EffectEditor, ASavedPresetIsListedAndSelectedAndTheSeparatorLoadsNothing) {
  CEffectFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->ListButton().isEnabled()) << "the effect keeps its state";
  // The level is set on the effect itself, not through the slider, so the saved preset has to take
  // it from the effect's state.
  ASSERT_EQ(Slot()->Parameters()->SetParam(0, -6.0f), S_OK);
  // Stands in for running the dialog modally, which would wait for a user. It types a name,
  // accepts, and returns the dialog's result as a modal run would.
  frame->SetListDialogRunner([](CParameterSetupListDlg& dialog) {
    dialog.NameEdit().setText("Quiet");
    dialog.accept();
    return dialog.result();
  });
  frame->OnPresetList();
  QComboBox& list = frame->PresetList();
  // Index 0 is the separator and index 1 the new preset, which is also the current entry.
  ASSERT_EQ(list.count(), 2);
  EXPECT_EQ(list.itemText(0), "----------");
  EXPECT_EQ(list.currentText(), "Quiet");

  // Moves the gain away from the saved -6, so that loading the preset and loading nothing give
  // different readings.
  ASSERT_EQ(Slot()->Parameters()->SetParam(0, 3.0f), S_OK);
  list.setCurrentIndex(0);
  // QComboBox emits activated only when a user picks an entry, not on setCurrentIndex, so the test
  // emits it by hand.
  emit list.activated(0);
  EXPECT_FLOAT_EQ(Gain(), 3.0f) << "the separator is no preset";
  list.setCurrentIndex(1);
  emit list.activated(1);
  EXPECT_NEAR(Gain(), -6.0f, 1e-4);
  // Pending events are run before the page is read, giving its slider the chance to follow the
  // loaded value.
  QCoreApplication::processEvents();
  auto* page = dynamic_cast<pluginpages::EffectParametersPage*>(frame->View().Host().ActivePage()->page.Get());
  ASSERT_NE(page, nullptr);
  EXPECT_LT(page->Slider(0)->value(), pluginpages::kParameterSteps / 2) << "the page shows the preset's value";
  frame->Close();
  EXPECT_EQ(Slot()->Editor(), nullptr);
}

TEST_F(EffectEditor, TheLampSwitchesTheEffect) {
  CEffectFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(Slot()->IsEnabled(), 1);
  // Toggling takes the slot from 1 to 0, and the rig's owner must have been posted something about
  // it.
  frame->OnToggleEffect();
  EXPECT_EQ(Slot()->IsEnabled(), 0);
  ASSERT_FALSE(m_rig->owner.posts.empty());
  // This is QWidget's close, the path taken by the title bar button. The preset test ends with the
  // frame's own Close instead, and both must leave the slot without an editor.
  frame->close();
  EXPECT_EQ(Slot()->Editor(), nullptr) << "a window the user closes is forgotten at once";
}

} // namespace
} // namespace mixerui
