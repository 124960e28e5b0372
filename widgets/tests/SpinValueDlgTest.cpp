// The Repeat dialog on a real song's player: spinning From and To keeps the three positions in
// order, the count is refused outside 1..9999, and OK runs the operation of the mode with the
// positions in ticks, closing or staying open by its result.
#include "widgets/CSpinValueDlg.h"

#include "platform/sys/FakeMessageBoxService.h"
#include "player/client/COMPSDoc.h"
#include "player/client/CommandFailure.h"
#include "pluginhost/CPluginManager.h"
#include "pluginhost/CPluginTable.h"
#include "song/CVelmoDoc.h"
#include "widgets/UpDownControl.h"
#include "widgets/WidgetTexts.h"

#include <QApplication>
#include <QLineEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include <array>
#include <optional>

namespace widgets {
namespace {

constexpr LONG kMeasure = 3840;  // a 4/4 measure of the default song

/// A player client connected to a new song, as the views' dialogs have one.
struct ConnectedClient {
  // Each of these members is built on the one before it, so their order is fixed: the player takes
  // the document and the entry takes the player.
  song::CVelmoDoc doc;
  pluginhost::CPluginManager player{&doc, 0};
  pluginhost::CPluginTable entry{&player};
  pluginclients::COMPSDoc client;
  IMPInitialise* initialise = nullptr;

  ConnectedClient() {
    initialise = client.GetInitialise();
    DWORD flags = 0;
    EXPECT_TRUE(SUCCEEDED(initialise->MPConnect(player.GetUnknown(), entry.AsyncOutput(), MPMODE_PLAY, 0, &flags)));
  }
  // The destructor's body runs before any member is destroyed, so the disconnect still finds the
  // client, the player and the document alive.
  ~ConnectedClient() { initialise->MPDisconnect(); }
};

/// The program's texts as the dialog's message boxes take them.
struct CaptionTexts final : IWidgetTexts {
  std::string Text(std::uint32_t) const override { return {}; }
  // The only text with content, so that the caption of the failure message can be recognised; the
  // other texts come back empty.
  std::string MessageCaption() const override { return "Tunelark"; }
};
const CaptionTexts kTexts;

/// A dialog whose operations record their positions and answer `result`.
class RecordingRepeat final : public CSpinValueDlg {
 public:
  RecordingRepeat(pluginclients::COMPSDoc* owner, int mode, HRESULT result)
      : CSpinValueDlg(owner, "Repeat", mode, kTexts, nullptr), m_result(result) {}
  // Empty as long as no operation has run, which is how the refused counts are told from the
  // accepted ones. The first number says which of the two operations was called.
  std::optional<std::array<LONG, 4>> ran;  // operation, from, to, insert

 protected:
  HRESULT RepeatOperation0(LONG from, LONG to, LONG insert) override {
    ran = std::array<LONG, 4>{0, from, to, insert};
    return m_result;
  }
  HRESULT RepeatOperation1(LONG from, LONG to, LONG insert) override {
    ran = std::array<LONG, 4>{1, from, to, insert};
    return m_result;
  }

 private:
  HRESULT m_result;
};

// The controls are found by object name, which is their number written in decimal. The assertion
// leaves only this helper, so a test goes on after a missing spin and fails there once more.
void Spin(QDialog& dialog, int spinId, const char* arrow) {
  auto* spin = dialog.findChild<UpDownControl*>(QString::number(spinId));
  ASSERT_NE(spin, nullptr);
  spin->findChild<QToolButton*>(arrow)->click();
  // Delivers what the click has posted to the dialog, so that the positions are up to date when
  // the caller reads them.
  QApplication::sendPostedEvents(&dialog);
}

// From never stays after To: the one that moved wins and the other follows. Moving From or To also
// pulls an earlier Insert up to To. With To going from one measure to two and Insert at 0, Insert
// ends at two. Moving Insert itself corrects nothing, so it may end before From, as in the last
// case.
TEST(CSpinValueDlg, SpinningKeepsThePositionsInOrder) {
  struct Case {
    const char* what;
    std::array<LONG, 3> start;  // from, to, insert
    int spin;                   // the measure spin that moves
    const char* arrow;
    std::array<LONG, 3> expected;
  };
  const Case cases[] = {
      {"From past To drags To and Insert along", {0, 0, 0}, 13022, "up", {kMeasure, kMeasure, kMeasure}},
      {"From below To leaves it", {0, 3 * kMeasure, 4 * kMeasure}, 13022, "up", {kMeasure, 3 * kMeasure, 4 * kMeasure}},
      {"To before From drags From back", {2 * kMeasure, 2 * kMeasure, 5 * kMeasure}, 13028, "down",
       {kMeasure, kMeasure, 5 * kMeasure}},
      {"Insert before To comes up to it", {0, kMeasure, 0}, 13028, "up", {0, 2 * kMeasure, 2 * kMeasure}},
      {"the Insert spin drags nothing", {kMeasure, kMeasure, kMeasure}, 13034, "down", {kMeasure, kMeasure, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ConnectedClient client;
    RecordingRepeat dialog(&client.client, 1, S_OK);
    ASSERT_EQ(dialog.Positions()->Count(), 3);
    // The indices run From, To, Insert, the order of the arrays in the table.
    for (int i = 0; i < 3; ++i) dialog.Positions()->SetPosition(i, c.start[std::size_t(i)]);
    Spin(dialog, c.spin, c.arrow);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(dialog.Positions()->GetPosition(i), c.expected[std::size_t(i)]) << i;
  }
}

// The count is checked first: outside 1 to 9999, or not a number, it brings a message, runs
// nothing and leaves the dialog open. After that the result decides: S_OK closes silently, S_FALSE
// counts as success but stays open, and a failure shows its message and still closes. A missing
// owner ends like a failure, without an operation being run.
TEST(CSpinValueDlg, OkRunsTheOperationOfTheModeAndClosesByItsResult) {
  struct Case {
    const char* what;
    bool owner;
    int mode;
    HRESULT result;
    const char* repeats;
    bool ran;
    bool closed;
    UINT message;  // 0: none
  };
  const Case cases[] = {
      {"mode 1, success closes", true, 1, S_OK, "3", true, true, 0},
      {"mode 0 runs the first operation", true, 0, S_OK, "1", true, true, 0},
      {"a positive result stays open", true, 1, S_FALSE, "1", true, false, 0},
      {"a failure shows the message and closes", true, 1, E_FAIL, "9999", true, true, pluginclients::kIdpCommandFailure},
      {"no owner fails", false, 1, S_OK, "1", false, true, pluginclients::kIdpCommandFailure},
      {"0 repeats is refused", true, 1, S_OK, "0", false, false, 61714},
      {"10000 repeats is refused", true, 1, S_OK, "10000", false, false, 61714},
      {"no number is refused", true, 1, S_OK, "x", false, false, 61714},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ConnectedClient client;
    sys::FakeMessageBoxService boxes;
    // Declared after the fake service, so the installation is undone before the fake itself goes
    // away.
    sys::ScopedMessageBoxService installed(boxes);
    RecordingRepeat dialog(c.owner ? &client.client : nullptr, c.mode, c.result);
    if (c.owner) {
      dialog.Positions()->SetPosition(CSpinValueDlg::kFrom, kMeasure);
      dialog.Positions()->SetPosition(CSpinValueDlg::kTo, 2 * kMeasure);
      dialog.Positions()->SetPosition(CSpinValueDlg::kInsert, 3 * kMeasure);
    }
    dialog.findChild<QLineEdit*>("13039")->setText(c.repeats);
    // Unlike exec(), open() returns at once, so the OK can be given from the next line without a
    // nested event loop.
    dialog.open();
    dialog.accept();
    EXPECT_EQ(dialog.ran.has_value(), c.ran);
    if (c.ran) {
      EXPECT_EQ(*dialog.ran, (std::array<LONG, 4>{c.mode != 0 ? 1 : 0, kMeasure, 2 * kMeasure, 3 * kMeasure}));
      EXPECT_EQ(dialog.Repeats(), UINT(std::stoul(c.repeats)));
    }
    EXPECT_EQ(!dialog.isVisible(), c.closed);
    const auto shown = boxes.Shown();
    // Must hold before the first box is read below. It also checks that the silent outcomes show
    // no box at all.
    ASSERT_EQ(shown.size(), c.message ? 1u : 0u);
    if (c.message) {
      EXPECT_EQ(shown[0].stringId, c.message);
      if (c.message == pluginclients::kIdpCommandFailure) {
        EXPECT_EQ(shown[0].caption, "Tunelark") << "the program's caption";
      }
    }
  }
}

TEST(CSpinValueDlg, TheCountSpinStaysInItsRange) {
  ConnectedClient client;
  RecordingRepeat dialog(&client.client, 1, S_OK);
  auto* edit = dialog.findChild<QLineEdit*>("13039");
  EXPECT_EQ(edit->text(), "1");
  Spin(dialog, 13040, "down");
  EXPECT_EQ(edit->text(), "1");
  Spin(dialog, 13040, "up");
  EXPECT_EQ(edit->text(), "2");
  // The spin goes on from the text in the field, not from the 2 it last set: counting from its own
  // value, the next click would show 3.
  edit->setText("9999");
  Spin(dialog, 13040, "up");
  EXPECT_EQ(edit->text(), "9999");
}

} // namespace
} // namespace widgets
