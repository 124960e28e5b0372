// The wave editor list: opening with and without entries, adding (twice the same), deleting,
// and what OK and Cancel leave in the application's list and choice.
#include "engine/ui/CWaveEditorSettingDlg.h"

#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace engineui {
namespace {

// Stands in for the application: the dialog works on this list and choice, and its file chooser is
// replaced by prepared answers. The dialog's callback holds `this`, so a rig must not be copied or
// moved; declared last, the dialog is destroyed before the data it uses.
struct EditorRig {
  std::vector<std::string> editors;
  std::uint32_t chosen = 0;
  std::vector<std::optional<std::string>> answers;  // what the chooser returns, in turn
  std::unique_ptr<CWaveEditorSettingDlg> dialog;

  EditorRig(std::vector<std::string> list, std::uint32_t choice) : editors(std::move(list)), chosen(choice) {
    dialog = std::make_unique<CWaveEditorSettingDlg>(editors, chosen, [this](QWidget*) {
      // Answers are taken at the click, so a test may fill them after the dialog is built. Once
      // they run out, the chooser acts as if cancelled.
      std::optional<std::string> answer = answers.empty() ? std::nullopt : answers.front();
      if (!answers.empty()) answers.erase(answers.begin());
      return answer;
    });
  }
  QListWidget& List() const { return *dialog->findChild<QListWidget*>("1003"); }
  QPushButton& Button(const char* id) const { return *dialog->findChild<QPushButton*>(id); }
};

TEST(CWaveEditorSettingDlg, OpensOnTheListAndItsChoice) {
  EditorRig empty({}, 0);
  EXPECT_EQ(empty.List().count(), 0);
  EXPECT_FALSE(empty.Button("1057").isEnabled()) << "nothing to delete";
  empty.answers = {"/usr/bin/editor"};
  empty.Button("1056").click();
  // The added program becomes the current row, which gives the delete button something to work on.
  EXPECT_TRUE(empty.Button("1057").isEnabled());
  EXPECT_EQ(empty.List().currentRow(), 0);

  EditorRig two({"/opt/a", "/opt/b"}, 1);
  EXPECT_TRUE(two.Button("1057").isEnabled());
  EXPECT_EQ(two.List().currentRow(), 1);
  // Choice 7 in a list of one entry selects nothing; it is not moved to the nearest row.
  EditorRig outOfRange({"/opt/a"}, 7);
  EXPECT_EQ(outOfRange.List().selectedItems().size(), 0);
}

TEST(CWaveEditorSettingDlg, WhatOkAndCancelLeave) {
  struct Case {
    const char* what;
    std::vector<std::optional<std::string>> answers;
    int adds;
    bool deleteSelected;
    bool ok;
    std::vector<std::string> editors;
    std::uint32_t chosen;
  };
  // Each case starts from /opt/a and /opt/b with row 1 chosen. An added program becomes the
  // choice: two additions take rows 2 and 3, so 3 is stored. Deleting row 1 leaves no selection,
  // hence kNoEditor and not a neighbouring row.
  const Case cases[] = {
      {"the same program twice is listed twice", {"/opt/c", "/opt/c"}, 2, false, true,
       {"/opt/a", "/opt/b", "/opt/c", "/opt/c"}, 3},
      {"a cancelled choice adds nothing", {std::nullopt}, 1, false, true, {"/opt/a", "/opt/b"}, 1},
      {"deleting the selection stores -1", {}, 0, true, true, {"/opt/a"}, CWaveEditorSettingDlg::kNoEditor},
      {"Cancel keeps everything", {"/opt/c"}, 1, true, false, {"/opt/a", "/opt/b"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditorRig rig({"/opt/a", "/opt/b"}, 1);
    rig.answers = c.answers;
    for (int i = 0; i < c.adds; ++i) rig.Button("1056").click();
    // Runs after the additions, so in the Cancel case it removes the /opt/c just added, and the
    // application's list must show neither step.
    if (c.deleteSelected) rig.Button("1057").click();
    if (c.ok) rig.dialog->accept();
    else rig.dialog->reject();
    EXPECT_EQ(rig.editors, c.editors);
    EXPECT_EQ(rig.chosen, c.chosen);
  }
  EditorRig rig({"/opt/a"}, 0);
  rig.Button("1057").click();
  rig.Button("1057").click();  // nothing selected: nothing happens
  EXPECT_EQ(rig.List().count(), 0);
}

} // namespace
} // namespace engineui
