// The audio input settings of the "Current Settings" page over templates in scratch folders:
// scrolling, odd channel counts, pairing, leaving a changed template, presets, copy, delete
// and blank part names.
#include "plugins/mixer/ui/tests/MixerUiTestSupport.h"

#include "plugins/mixer/tests/TemplateFolders.h"
#include "plugins/mixer/ui/dialogs/CCurrentSettingsPage.h"
#include "plugins/mixer/ui/dialogs/TemplateNameDialogs.h"
#include "platform/sys/FakeMessageBoxService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace mixerui {
namespace {

namespace fs = std::filesystem;

// The last vector gets one entry per channel, so its length has to follow the channel count.
mixer::AudioInputDevice Device(int channels) {
  return mixer::BuildAudioInputDevice("Line In", channels, std::vector<DWORD>(static_cast<std::size_t>(channels), 1));
}

/// A template of the device in the user folder, each channel mono and used.
void WriteMonoTemplate(const std::string& name, const mixer::AudioInputDevice& device) {
  mixer::AudioInputTemplate t;
  // The default supplies the device's details; the loop then overwrites how the channels are
  // paired and used.
  mixer::MakeDefaultTemplate(t, device);
  for (auto& c : t.channels) {
    c.stereo = 0;
    c.used = 1;
    // Blank names are filled because the page refuses OK while a part name is blank, as the last
    // test shows.
    if (c.partName.empty()) c.partName = "Part";
  }
  ASSERT_TRUE(mixer::WriteNewTemplateFile(t, name));
}

// Holds what a page needs and creates the page late, in Open, so that a test can first write
// templates and set `templateName`. The rig has to exist before WriteMonoTemplate is called,
// because its folders are where the templates go. `boxes` comes before `scoped`, which refers to
// it.
struct PageRig {
  mixeruitest::ModuleResources resources;
  mixertest::TemplateFolders folders;
  sys::FakeMessageBoxService boxes;
  sys::ScopedMessageBoxService scoped{boxes};
  mixer::MixerSwitches options;
  std::string templateName;
  std::unique_ptr<CCurrentSettingsPage> page;
  /// Each run of a small dialog, in order; a missing entry answers No.
  std::vector<std::function<int(QDialog&)>> dialogs;

  void Open(int channels) {
    page = std::make_unique<CCurrentSettingsPage>(options, templateName, Device(channels), false);
    // Small dialogs are not run modally here; the test's functions stand in for the user and
    // return the dialog's result.
    page->SetDialogRunner([this](QDialog& dialog) {
      if (dialogs.empty()) return kIdNo;
      // The entry is moved out and erased before it runs, so a function may add to the queue
      // without disturbing itself, and the next dialog gets the next entry.
      auto run = std::move(dialogs.front());
      dialogs.erase(dialogs.begin());
      return run(dialog);
    });
  }
  // Asks for isHidden because most tests never show the page, and a child of an unshown window is
  // not visible even when it was not hidden.
  bool Shows(int row) const { return !page->UseBox(row)->isHidden(); }
};

TEST(CCurrentSettingsPage, SixChannelsScrollTwoAtATime) {
  PageRig rig;
  rig.Open(6);
  EXPECT_EQ(rig.page->TemplateList().count(), 1) << "the device's default was made";
  EXPECT_EQ(rig.page->ScrollBar().minimum(), 0);
  // The page has four rows and a scroll step moves two channels: six channels give the positions
  // 0, 1 and 2, with channel index 0, 2 or 4 on top.
  EXPECT_EQ(rig.page->ScrollBar().maximum(), 2);
  rig.page->ScrollTo(2);
  EXPECT_EQ(rig.page->TopChannel(), 4);
  EXPECT_EQ(rig.page->Number(0)->text(), "#05");
  EXPECT_EQ(rig.page->Number(1)->text(), "#06");
  // From index 4 only the channels #05 and #06 are left, so the lower two rows are hidden.
  EXPECT_FALSE(rig.Shows(2));
  EXPECT_FALSE(rig.Shows(3));
}

TEST(CCurrentSettingsPage, AnOddLastChannelHasNoPairBox) {
  PageRig rig;
  WriteMonoTemplate("Mono three", Device(3));
  rig.templateName = "Mono three";
  rig.Open(3);
  ASSERT_EQ(rig.page->TemplateList().currentText(), "Mono three");
  EXPECT_TRUE(rig.Shows(2));
  EXPECT_EQ(rig.page->Number(2)->text(), "#03");
  // Row 2 holds the third channel, which has no right-hand neighbour to pair with; the fourth row
  // has no channel at all.
  EXPECT_TRUE(rig.page->PairBox(2)->isHidden());
  EXPECT_EQ(rig.page->Tips(2)->text(), "#03 is used as mono.");
  EXPECT_FALSE(rig.Shows(3));
}

TEST(CCurrentSettingsPage, PairingTwoMonoChannelsMakesOneStereoInput) {
  PageRig rig;
  WriteMonoTemplate("Mono four", Device(4));
  rig.templateName = "Mono four";
  rig.Open(4);
  ASSERT_TRUE(rig.page->PairBox(0)->isEnabled());
  // One click on the first channel's box changes both channels of the pair. Their use boxes are
  // then locked, the second name cannot be edited, and only the first row describes the pair.
  rig.page->PairBox(0)->click();
  EXPECT_EQ(rig.page->Working().channels[0].stereo, 1);
  EXPECT_EQ(rig.page->Working().channels[1].stereo, 1);
  EXPECT_EQ(rig.page->Working().channels[1].used, 1);
  EXPECT_FALSE(rig.page->UseBox(0)->isEnabled());
  EXPECT_FALSE(rig.page->UseBox(1)->isEnabled());
  EXPECT_FALSE(rig.page->NameEdit(1)->isEnabled());
  EXPECT_EQ(rig.page->Tips(0)->text(), "#01 is paired with #02. (Stereo)");
  EXPECT_EQ(rig.page->Tips(1)->text(), "");
}

TEST(CCurrentSettingsPage, AnsweringNoToDroppingChangesKeepsTheTemplate) {
  PageRig rig;
  WriteMonoTemplate("First", Device(4));
  WriteMonoTemplate("Second", Device(4));
  rig.templateName = "First";
  rig.Open(4);
  QComboBox& list = rig.page->TemplateList();
  ASSERT_EQ(list.currentText(), "First");
  // Switching off the fourth channel makes the working copy differ from the stored template, which
  // is what brings up the question.
  rig.page->UseBox(3)->click();
  // The answer must be set beforehand, because the message box opens inside setCurrentIndex.
  rig.boxes.ScriptAnswer(sys::IDNO);
  list.setCurrentIndex(list.findText("Second"));
  ASSERT_EQ(rig.boxes.Shown().size(), 1u);
  EXPECT_EQ(rig.boxes.Shown()[0].stringId, 38u);
  EXPECT_NE(rig.boxes.Shown()[0].text.find("\"First\" has been changed."), std::string::npos);
  // The list had already moved to "Second" when the question came, so No has to set it back as
  // well as keep the edited data.
  EXPECT_EQ(list.currentText(), "First");
  EXPECT_EQ(rig.page->Working().channels[3].used, 0) << "the change stays";
}

TEST(CCurrentSettingsPage, APresetIsReadOnlyAndItsCopyIsSelected) {
  PageRig rig;
  WriteMonoTemplate("Studio", Device(4));
  // New templates are written to the user folder; moving the file to the shared folder turns it
  // into a preset.
  fs::rename(rig.folders.User() / "Studio", rig.folders.Shared() / "Studio");
  rig.templateName = "Studio";
  rig.Open(4);
  ASSERT_EQ(rig.page->TemplateList().currentText(), "Studio");
  // Controls carry their identifier as a decimal object name, which is how they are found here.
  for (int id : {kTemplateSave, kTemplateDelete, kInputMonitor})
    EXPECT_FALSE(rig.page->findChild<QWidget*>(QString::number(id))->isEnabled()) << id;
  EXPECT_FALSE(rig.page->UseBox(0)->isEnabled());
  EXPECT_TRUE(rig.page->findChild<QWidget*>(QString::number(kTemplateCopy))->isEnabled());

  // Answers Yes without touching the name, so the copy gets the suggested one.
  rig.dialogs.push_back([](QDialog&) { return kIdYes; });
  rig.page->OnCopy();
  const QString copy = rig.page->TemplateList().currentText();
  EXPECT_TRUE(copy.startsWith("MySetting ")) << copy.toStdString();
  EXPECT_TRUE(fs::exists(rig.folders.User() / copy.toStdString()));
  EXPECT_TRUE(rig.page->UseBox(0)->isEnabled()) << "the copy is the user's";
}

TEST(CCurrentSettingsPage, ACopyUnderATakenNameIsAskedAgain) {
  PageRig rig;
  WriteMonoTemplate("Taken", Device(4));
  rig.templateName = "Taken";
  rig.Open(4);
  QString secondName;
  rig.dialogs.push_back([](QDialog& dialog) {
    // Differs from the existing "Taken" only in case and still counts as taken. The second dialog
    // must open with a fresh suggestion instead of the refused name, and its No leaves the list
    // with one entry.
    dynamic_cast<CCopyTemplateDlg&>(dialog).NameEdit().setText("taken");
    return kIdYes;
  });
  rig.dialogs.push_back([&](QDialog& dialog) {
    secondName = dynamic_cast<CCopyTemplateDlg&>(dialog).NameEdit().text();
    return kIdNo;
  });
  rig.page->OnCopy();
  ASSERT_EQ(rig.boxes.Shown().size(), 1u);
  EXPECT_EQ(rig.boxes.Shown()[0].stringId, 32u);
  EXPECT_TRUE(secondName.startsWith("MySetting ")) << secondName.toStdString();
  EXPECT_EQ(rig.page->TemplateList().count(), 1);
}

TEST(CCurrentSettingsPage, DeletingTheShownTemplateSelectsTheDevicesDefault) {
  PageRig rig;
  WriteMonoTemplate("Mine", Device(4));
  WriteMonoTemplate("Studio", Device(4));
  // Leaves one template of each sort: "Mine" belongs to the user, "Studio" is a preset.
  fs::rename(rig.folders.User() / "Studio", rig.folders.Shared() / "Studio");
  rig.templateName = "Mine";
  rig.Open(4);
  const int listed = rig.page->TemplateList().count();
  std::vector<std::pair<std::string, bool>> offered;
  rig.dialogs.push_back([&](QDialog& dialog) {
    auto& remove = dynamic_cast<CDeleteTemplateDlg&>(dialog);
    for (int i = 0; i < remove.Names().count(); ++i) {
      // Selecting a row updates the delete button, so its state is read after each selection. Only
      // the user's own template may enable it.
      remove.Names().setCurrentRow(i);
      offered.emplace_back(remove.Names().item(i)->text().toStdString(), remove.DeleteButton().isEnabled());
    }
    // The loop ended on the last row, so "Mine" has to be selected again before the deletion.
    remove.Names().setCurrentRow(remove.Names().row(remove.Names().findItems("Mine", Qt::MatchExactly).value(0)));
    remove.OnDelete();
    return 8;
  });
  rig.page->OnDelete();
  for (const auto& [name, enabled] : offered) EXPECT_EQ(enabled, name == "Mine") << name;
  EXPECT_FALSE(fs::exists(rig.folders.User() / "Mine"));
  EXPECT_EQ(rig.page->TemplateList().findText("Mine"), -1);
  EXPECT_EQ(rig.page->TemplateList().count(), listed - 1);
  EXPECT_EQ(rig.page->TemplateList().currentText(), "Studio") << "the device's preset is its default, listed once";
}

TEST(CCurrentSettingsPage, OkWithABlankPartNameStaysAtItsRow) {
  PageRig rig;
  WriteMonoTemplate("Six", Device(6));
  rig.templateName = "Six";
  rig.Open(6);
  rig.page->show();
  rig.page->ScrollTo(2);
  // With channel index 4 on top, row 1 is the sixth channel.
  rig.page->NameEdit(1)->setText("");
  // Scrolls the blank name out of sight, so that Apply has to bring it back itself.
  rig.page->ScrollTo(0);
  EXPECT_FALSE(rig.page->Apply());
  ASSERT_EQ(rig.boxes.Shown().size(), 1u);
  EXPECT_EQ(rig.boxes.Shown()[0].stringId, 35u);
  EXPECT_EQ(rig.page->TopChannel(), 4) << "the blank channel is shown";
  // Row 1 means the sixth channel again only because the refused Apply scrolled back to it; with
  // the name filled, the second Apply goes through.
  rig.page->NameEdit(1)->setText("Vocal");
  EXPECT_TRUE(rig.page->Apply());
  EXPECT_EQ(rig.templateName, "Six");
}

} // namespace
} // namespace mixerui
