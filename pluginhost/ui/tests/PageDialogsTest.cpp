// The modal page dialogs: a plug-in item's pages, one page with Apply, and the voice list.
#include "pluginhost/ui/CPageHostDlg.h"
#include "pluginhost/ui/CPluginPageDlg.h"
#include "pluginsdk/pages/CVoiceListDlg.h"

#include "platform/registry/Registry.h"
#include "platform/registry/tests/TestHome.h"
#include "platform/sys/FakeMessageBoxService.h"
#include "platform/sys/tests/TestFolder.h"
#include "pluginhost/tests/TestPages.h"

#include <QCheckBox>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace pluginui {
namespace {

using pagetest::CallsStartingWith;
using pagetest::PageClass;
using pagetest::MakeKind;
using pagetest::PageKind;

// The size of the pages here unless a test says otherwise.
constexpr QSize kPage(240, 150);

// Builds a heap-allocated item whose plug-in is a test PagedPlugin listing the given page class
// ids. The class id is the same for each item, and the icon test builds its registry key from it,
// so a change here also moves that key.
std::unique_ptr<pluginclients::CPluginItem> ItemWith(std::vector<CLSID> pages) {
  auto item = std::make_unique<pluginclients::CPluginItem>();
  item->clsid = "{5A0E2000-0000-4000-8000-000000000001}";
  item->displayName = "Colours";
  item->plugin =
      com::ComPtr<IMPInitialise>(com::MakeObject<pagetest::PagedPlugin>(std::move(pages)).Get());
  return item;
}

// With a single page the host sits at 0,0 in exactly the page's size, 240 by 150, and no tab strip
// pushes it down. The caption is the page's title, not the item's display name "Colours".
TEST(CPluginPageDlg, OnePageFillsTheAreaAboveTheButtonsWithoutTabs) {
  PageClass red(MakeKind(L"Red", Qt::red, kPage));
  auto item = ItemWith({red.Clsid()});
  CPluginPageDlg dialog(*item, nullptr);
  ASSERT_TRUE(dialog.OnInitDialog());
  // isVisible() is false for any child of a dialog that has not been shown, so without show() the
  // check on the audition button below would hold even if that button were in use.
  dialog.show();
  EXPECT_FALSE(dialog.Host().TabsShown());
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Red"));
  EXPECT_EQ(dialog.Host().geometry(), QRect(0, 0, 240, 150));
  const QRect ok = dialog.Button(pluginpages::kIdOk)->geometry();
  const QRect cancel = dialog.Button(pluginpages::kIdCancel)->geometry();
  EXPECT_GE(ok.top(), 150) << "the buttons lie under the page";
  // QRect::bottom() is the last row inside the rectangle, so one is added to reach the button's
  // lower edge. The remaining 7 pixels are the margin down to the dialog's bottom.
  EXPECT_EQ(ok.bottom() + 1 + 7, dialog.height());
  // The left edges differ by one button width plus a gap of 2 pixels.
  EXPECT_EQ(cancel.left() - ok.left(), dialog.ButtonWidth() + 2);
  EXPECT_FALSE(dialog.Button(kIdAudition)->isVisible());
  // 120,75 is the middle of the 240 by 150 page, so red there shows that the page itself was
  // painted and not just the dialog's background.
  EXPECT_EQ(dialog.grab().toImage().pixelColor(120, 75), QColor(Qt::red));
}

TEST(CPluginPageDlg, TabsNameThePagesAndTheCaptionFollows) {
  PageClass red(MakeKind(L"Red", Qt::red, kPage));
  PageClass blue(MakeKind(L"Blue", Qt::blue, kPage));
  auto item = ItemWith({red.Clsid(), blue.Clsid()});
  CPluginPageDlg dialog(*item, nullptr);
  ASSERT_TRUE(dialog.OnInitDialog());
  auto* tabs = dialog.Host().findChild<QTabBar*>();
  ASSERT_TRUE(dialog.Host().TabsShown());
  // setCurrentIndex() emits currentChanged just as a user's click would, so the host switches
  // pages and the dialog takes over the new title without being shown and without an event loop.
  tabs->setCurrentIndex(1);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Blue"));
}

// Whatever stops the pages from coming up, OnInitDialog() returns false and the user sees the same
// message, 61705. The cases fail at different stages: no pages to ask for, a class id that is not
// registered, and a page that is made but refuses to activate.
TEST(CPluginPageDlg, FailuresShowTheCommandFailureAndNoDialog) {
  PageKind broken = MakeKind(L"Broken", Qt::red, kPage);
  broken.failActivate = true;
  // The last case's lambda holds this by reference, so it has to outlive the loop that calls the
  // lambda.
  PageClass failing(broken);
  struct Case {
    const char* name;
    // A factory instead of a finished item, so that each item is built inside the loop, after the
    // fake message box service has been set up.
    std::function<std::unique_ptr<pluginclients::CPluginItem>()> item;
  } cases[] = {
      {"no property pages",
       [] { return std::make_unique<pluginclients::CPluginItem>(); }},
      {"a page that cannot be made",
       [] { return ItemWith({com::GuidLiteral("{5A0E2FFF-0000-4000-8000-000000000000}")}); }},
      {"a page that cannot be activated", [&] { return ItemWith({failing.Clsid()}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sys::FakeMessageBoxService boxes;
    // The scope refers to the fake, so the fake is declared first and destroyed last.
    const sys::ScopedMessageBoxService scope(boxes);
    auto item = c.item();
    CPluginPageDlg dialog(*item, nullptr);
    EXPECT_FALSE(dialog.OnInitDialog());
    // Comparing the whole list rather than looking for the id also rules out a second box for the
    // same failure.
    EXPECT_EQ(boxes.ShownIds(), std::vector<UINT>{61705});
  }
}

// The registered value has the form "path,index". Only a path with a comma and an index that
// exists in the file gives the dialog an icon; otherwise the dialog still opens, merely without
// one.
TEST(CPluginPageDlg, TheRegisteredIconIsThePictureAtItsIndex) {
  registry::testing::TestHome home;
  sys::test::TestFolder folder;
  const std::string picture = (std::filesystem::path(folder.Path()) / "icon.png").string();
  // A PNG written from one QImage holds a single picture, so index 0 is the only one that exists
  // and 3 lies past the end.
  QImage image(16, 16, QImage::Format_RGB32);
  image.fill(Qt::green);
  ASSERT_TRUE(image.save(QString::fromStdString(picture)));
  PageClass red(MakeKind(L"Red", Qt::red, kPage));
  struct Case {
    const char* name;
    std::string value;
    bool icon;
  } cases[] = {{"file and index", picture + ",0", true},
               {"no comma", picture, false},
               {"an index past the file's pictures", picture + ",3", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto item = ItemWith({red.Clsid()});
    // The key is derived from the item's own class id, and each pass overwrites the value left by
    // the one before. It has to be written before the dialog is initialised, since the result is
    // checked straight after that.
    ASSERT_EQ(registry::WriteString(HKEY_CLASSES_ROOT, "CLSID\\" + item->clsid + "\\DefaultIcon",
                                    "", c.value),
              ERROR_SUCCESS);
    CPluginPageDlg dialog(*item, nullptr);
    ASSERT_TRUE(dialog.OnInitDialog());
    EXPECT_EQ(!dialog.windowIcon().isNull(), c.icon);
  }
}

// ---- One page with Apply ---------------------------------------------------------------------

struct PageHostCase {
  const char* name;
  bool failApply;
  bool makeDirty;
  bool pressApply;
  bool closes;      // after OK
  // Failed calls count too, whether they come from the Apply button or from OK. The last case
  // therefore expects 2.
  int applies;      // Apply calls in all
};

// OK applies a dirty page first and closes only if that succeeds. In the last case OnApply() fails
// (one call) and disables the button, yet OnOK() applies again (two calls) and the dialog stays
// open, so OK does not go by the button's state.
TEST(CPageHostDlg, ApplyAndOkFollowTheDirtyFlag) {
  const PageHostCase cases[] = {
      {"a clean page closes without Apply", false, false, false, true, 0},
      {"a dirty page is applied on OK", false, true, false, true, 1},
      {"a failing Apply keeps the dialog open", true, true, false, false, 1},
      {"Apply disables itself even when it fails", true, true, true, false, 2},
  };
  for (const PageHostCase& c : cases) {
    SCOPED_TRACE(c.name);
    PageKind kind = MakeKind(L"Settings", Qt::cyan, {120, 80});
    kind.failApply = c.failApply;
    PageClass settings(kind);
    // SetPage() takes a raw pointer, so the object is declared before the dialog and outlives it.
    auto object = com::MakeObject<pagetest::PlainObject>();
    CPageHostDlg dialog;
    // The page has to be set before OnInitDialog(), which makes and activates it.
    dialog.SetPage(settings.Clsid(), object.Get());
    ASSERT_TRUE(dialog.OnInitDialog());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Settings"));
    QPushButton* apply = dialog.Button(kIdApply);
    EXPECT_FALSE(apply->isEnabled());
    // Looked up only now because the page is activated during OnInitDialog(). The pointer is read
    // again after OnOK(), so the page has to live on after the dialog is accepted.
    pagetest::TestPageControl* page = pagetest::LastActivated(settings.Clsid());
    if (c.makeDirty) {
      page->MakeDirty();
      EXPECT_TRUE(apply->isEnabled()) << "a dirty page enables Apply";
    }
    if (c.pressApply) {
      dialog.OnApply();
      EXPECT_FALSE(apply->isEnabled());
    }
    dialog.OnOK();
    // The dialog is not run with exec(), so its result stands for closing. A QDialog starts out
    // with Rejected, and a result other than Accepted here means that OK left it open.
    EXPECT_EQ(dialog.result() == QDialog::Accepted, c.closes);
    EXPECT_EQ(page->Applied(), c.applies);
  }
}

TEST(CPageHostDlg, CancelAppliesNothing) {
  PageClass settings(MakeKind(L"Settings", Qt::cyan, {120, 80}));
  auto object = com::MakeObject<pagetest::PlainObject>();
  CPageHostDlg dialog;
  dialog.SetPage(settings.Clsid(), object.Get());
  ASSERT_TRUE(dialog.OnInitDialog());
  pagetest::TestPageControl* page = pagetest::LastActivated(settings.Clsid());
  // OK would apply a dirty page, so the count of 0 below shows that Cancel skips Apply and not
  // that there was nothing to apply.
  page->MakeDirty();
  QTest::mouseClick(dialog.Button(pluginpages::kIdCancel), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_EQ(page->Applied(), 0);
}

// The dialog takes the larger of the page's width and the button row's. With buttons 80 wide the
// row is 3 * 80 + 4 = 244, so a page of 444 gives a dialog of 444, while a page of 40 gives 244.
TEST(CPageHostDlg, TheDialogIsAsWideAsThePageOrTheButtonRow) {
  // Three buttons with two gaps of 2 pixels. The width comes from a real button's size hint,
  // because it depends on the style and font in use.
  const int row = 3 * QPushButton(QStringLiteral("OK")).sizeHint().width() + 4;
  struct Case {
    const char* name;
    int pageWidth;
    int width;
  } cases[] = {{"a wide page", row + 200, row + 200}, {"a narrow page", 40, row}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PageClass settings(MakeKind(L"Settings", Qt::cyan, {c.pageWidth, 60}));
    auto object = com::MakeObject<pagetest::PlainObject>();
    CPageHostDlg dialog;
    dialog.SetPage(settings.Clsid(), object.Get());
    ASSERT_TRUE(dialog.OnInitDialog());
    EXPECT_EQ(dialog.width(), c.width);
    const QImage picture = dialog.grab().toImage();
    // The smaller of the width and 40 is halved, so both cases sample column 22. That is the
    // middle of the narrow page, which covers columns 2 to 41, and it lies well inside the wide
    // one.
    EXPECT_EQ(picture.pixelColor(2 + std::min(c.pageWidth, 40) / 2, 30), QColor(Qt::cyan))
        << "the page paints its area, 2 pixels in";
    EXPECT_NE(picture.pixelColor(0, 30), QColor(Qt::cyan)) << "the dialog paints around it";
    const QRect apply = dialog.Button(kIdApply)->geometry();
    // Apply starts half a button to the right of the dialog's centre. With buttons 80 wide and a
    // dialog of 244 that is 122 + 40 = 162, which puts Cancel at 162 - 80 - 2 = 80.
    EXPECT_EQ(apply.left(), c.width / 2 + apply.width() / 2) << "Apply takes the rightmost place";
    EXPECT_EQ(dialog.Button(pluginpages::kIdCancel)->geometry().left(), apply.left() - apply.width() - 2);
  }
}

// Unlike CPluginPageDlg, this dialog still initialises when its page cannot be made. The host
// stays empty, and OK closes the dialog because there is nothing to apply.
TEST(CPageHostDlg, APageThatCannotBeMadeLeavesOnlyTheButtons) {
  CPageHostDlg dialog;
  dialog.SetPage(com::GuidLiteral("{5A0E2FFE-0000-4000-8000-000000000000}"), nullptr);
  EXPECT_TRUE(dialog.OnInitDialog());
  EXPECT_EQ(dialog.Host().PageCount(), 0);
  dialog.OnOK();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// ---- Voice list --------------------------------------------------------------------------------

// Records what the dialog sends and drives its audition timer by hand.
class RecordingVoiceList final : public pluginpages::CVoiceListDlg {
 public:
  // Writes each event down as text and passes nothing on. A patch event becomes "voice msb lsb
  // program" and anything else "note pitch velocity", where velocity 0 ends the note.
  // std::to_string() prints the bytes as numbers, not as characters.
  bool SendEvent(tagMPEVENT* event) override {
    sent.push_back(event->eStatus == MPPATCH
                       ? "voice " + std::to_string(event->byPost1) + " " +
                             std::to_string(event->byPost2) + " " + std::to_string(event->byPost3)
                       : "note " + std::to_string(event->byPost1) + " " +
                             std::to_string(event->byPost2));
    return true;
  }
  // Calls the timer handler directly, so the tests need not wait for real time. The id is read
  // afresh on each call, because the dialog may start a new timer or set the id to 0 when the
  // audition ends.
  void Tick() {
    QTimerEvent tick(AuditionTimerId());
    timerEvent(&tick);
  }
  // In the order sent; the tests clear it between steps.
  std::vector<std::string> sent;
};

// The bytes are zero-based, program included, although the program list labels its first row "1".
tagMPEVENT Voice(BYTE msb, BYTE lsb, BYTE program) {
  tagMPEVENT voice{};
  voice.eStatus = MPPATCH;
  voice.byPost1 = msb;
  voice.byPost2 = lsb;
  voice.byPost3 = program;
  return voice;
}

// The lists are found by object name, which is the control id in decimal. The result is null if
// the dialog has no such list.
QListWidget* List(QWidget& dialog, int id) {
  return dialog.findChild<QListWidget*>(QString::number(id));
}

// A voice byte is the row number in its list, so the voice 3, 0, 0 selects rows 3, 0 and 0. Only
// the labels differ: the bank lists count from 0 and the program list from 1.
TEST(CVoiceListDlg, WithoutADatabaseThePlainListsShowTheVoice) {
  RecordingVoiceList dialog;
  dialog.SetVoiceEvent(Voice(3, 0, 0));
  dialog.OnInitDialog();
  struct Case {
    int list;
    QString first;
    int row;
  } cases[] = {{pluginpages::kIdMsbList, "0", 3}, {pluginpages::kIdLsbList, "0", 0}, {pluginpages::kIdProgramList, "1", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    QListWidget* list = List(dialog, c.list);
    ASSERT_NE(list, nullptr);
    // isHidden() rather than isVisible(), because the dialog is not shown and isVisible() would be
    // false for every child.
    EXPECT_FALSE(list->isHidden());
    EXPECT_EQ(list->count(), 128);
    EXPECT_EQ(list->item(0)->text(), c.first);
    EXPECT_EQ(list->currentRow(), c.row);
  }
  List(dialog, pluginpages::kIdProgramList)->setCurrentRow(41);
  EXPECT_TRUE(dialog.sent.empty()) << "without Click Monitor nothing is sent";
  EXPECT_EQ(dialog.VoiceEvent().byPost3, 41) << "the choice is read back from the voice event";
}

// Each tick ends the sounding note and starts the next one 12 higher. The new program sends the
// voice and note 14 at once, then two ticks move on to 26 and 38, which is left sounding.
TEST(CVoiceListDlg, AuditionSendsTheVoiceThenEightNotesAndRestartsOnAChange) {
  RecordingVoiceList dialog;
  dialog.SetVoiceEvent(Voice(0, 0, 0));
  dialog.OnInitDialog();
  // Turned on before the first change of row; the exact list below shows that turning it on sends
  // nothing by itself.
  dialog.SetClickMonitor(true);
  List(dialog, pluginpages::kIdProgramList)->setCurrentRow(5);
  dialog.Tick();
  dialog.Tick();
  EXPECT_EQ(dialog.sent, (std::vector<std::string>{"voice 0 0 5", "note 14 100", "note 14 0",
                                                   "note 26 100", "note 26 0", "note 38 100"}));
  dialog.sent.clear();
  List(dialog, pluginpages::kIdMsbList)->setCurrentRow(2);
  EXPECT_EQ(dialog.sent, (std::vector<std::string>{"note 38 0", "voice 2 0 5", "note 14 100"}))
      << "a change ends the note before the new voice and starts again from 14";
  dialog.sent.clear();
  for (int i = 0; i < 8; ++i) dialog.Tick();
  // Seven ticks send an end and a start each, which makes 14 events, and the eighth only ends the
  // last note, which makes 15. That last note is 14 + 7 * 12 = 98.
  EXPECT_EQ(dialog.sent.size(), 7u * 2 + 1) << "seven more notes, each ended";
  EXPECT_EQ(dialog.sent.back(), "note 98 0");
  EXPECT_EQ(dialog.AuditionTimerId(), 0) << "the audition is over";
}

// A database that describes one device's voices with its own page.
class FakeDatabase final : public com::ComObject<IDeviceDatabase> {
 public:
  explicit FakeDatabase(const CLSID& page) : m_page(page) {}
  HRESULT Initialize(IUnknown*) override { return S_OK; }
  HRESULT Terminate() override { return S_OK; }
  HRESULT GetItemInfo(DatabaseItem*) override { return E_NOTIMPL; }
  // Remembers which kind was asked for and hands out the page's class id with an object for it.
  // Detach() passes the reference to the caller, who has to release it, as COM requires of an out
  // parameter.
  HRESULT GetItemPage(DatabaseItem* item, CLSID* page, IUnknown** object) override {
    asked = item->kind;
    *page = m_page;
    *object = com::MakeObject<pagetest::PlainObject>().Detach();
    return S_OK;
  }
  HRESULT SelectItem(DatabaseItem*) override { return E_NOTIMPL; }
  // Names the voice 8, 1, 24, whatever item is asked about. The DBV_PATCH flag marks the data as
  // patch bytes; the dialog is expected to turn them into "voice 8 1 24".
  HRESULT GetItemText(DatabaseItem* item) override {
    item->value.flags = DBV_PATCH;
    item->value.data.bytes[0] = 8;
    item->value.data.bytes[1] = 1;
    item->value.data.bytes[2] = 24;
    return S_OK;
  }
  HRESULT EnumChildren(DatabaseItem*, IDatabaseItemList**) override { return E_NOTIMPL; }
  // Stays 0 until GetItemPage() is called, then holds the kind from the latest call.
  DWORD asked = 0;

 private:
  CLSID m_page;
};

// With a database the dialog embeds the page that the database names in place of the plain lists.
// The page's size drives the layout: its width of 500 becomes the dialog's, and the buttons start
// at 200 + 4 = 204.
TEST(CVoiceListDlg, TheDatabasePageIsEmbeddedAndItsVoiceAuditioned) {
  PageClass voices(MakeKind(L"Voices", Qt::magenta, {500, 200}));
  auto database = com::MakeObject<FakeDatabase>(voices.Clsid());
  RecordingVoiceList dialog;
  // Has to come before OnInitDialog(), which decides between the database's page and the plain
  // lists.
  dialog.SetDatabase(database.Get(), com::GuidLiteral("{5A0E2100-0000-4000-8000-000000000000}"));
  dialog.OnInitDialog();
  EXPECT_EQ(database->asked, DBK_VOICES);
  EXPECT_TRUE(List(dialog, pluginpages::kIdMsbList)->isHidden()) << "no plain lists beside the page";
  EXPECT_EQ(dialog.width(), 500);
  EXPECT_EQ(dialog.Button(pluginpages::kIdOk)->y(), 204) << "the buttons sit 4 pixels under the page";
  EXPECT_EQ(dialog.grab().toImage().pixelColor(250, 100), QColor(Qt::magenta));
  dialog.SetClickMonitor(true);
  // The page's dirty notice is the only sign of a new choice inside it. The dialog answers by
  // asking the database for the voice and auditioning the result.
  pagetest::LastActivated(voices.Clsid())->MakeDirty();
  ASSERT_FALSE(dialog.sent.empty());
  EXPECT_EQ(dialog.sent.front(), "voice 8 1 24") << "the database names the voice";
}

} // namespace
} // namespace pluginui
