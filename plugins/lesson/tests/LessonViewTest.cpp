/*
 * Opens the lesson's page in a plain widget that plays the host's frame, then sends commands and
 * notices to the view and checks sizes, menu states and buttons. Notices from the document reach
 * the view's buttons through the event queue, so tests run the events before checking them, while
 * the menu is refreshed by an explicit call. The page asks its site for a new size, and the site
 * fits the frame during that call. The dialog test runs its steps from timers, because the command
 * that opens the dialog returns only after it closes.
 */
#include "plugins/lesson/tests/LessonFixture.h"

#include "platform/com/TaskMemory.h"
#include "platform/storage/MemoryStream.h"
#include "plugins/lesson/LessonIds.h"
#include "plugins/lesson/ui/CEKB_View.h"
#include "plugins/lesson/ui/CMainFrame.h"
#include "plugins/lesson/ui/KeyboardSizeDialog.h"
#include "pluginsdk/tests/TestApplication.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace lessontest {
namespace {

using lesson::CEKB_View;
using lesson::CMainFrame;

/// A host's page site that records the status changes and fits its frame to the page.
class FittingSite final : public com::ComObject<IPropertyPageSite> {
public:
  CMainFrame* page = nullptr;
  QWidget* frame = nullptr;
  std::vector<DWORD> changes;
  // The flags are recorded even when no page or frame is set. The frame is resized before the call
  // returns, so the page finds its new size in place when it goes on.
  HRESULT OnStatusChange(DWORD flags) override {
    changes.push_back(flags);
    PROPPAGEINFO info{};
    if (page && frame && SUCCEEDED(page->GetPageInfo(&info))) {
      frame->resize(info.size.cx, info.size.cy);
      // By COM's rules the caller owns the strings in the page info and must free them with the
      // task allocator.
      CoTaskMemFree(info.pszHelpFile);
    }
    return S_OK;
  }
  HRESULT GetLocaleID(LCID*) override { return E_NOTIMPL; }
  HRESULT GetPageContainer(IUnknown**) override { return E_NOTIMPL; }
  HRESULT TranslateAccelerator(MSG*) override { return S_FALSE; }
};

// Members are built in the order they are declared, so `host` must come before `frame`, which
// refers to the widget it owns.
class LessonViewTest : public LessonTest {
protected:
  com::ComPtr<lesson::CEKB_Doc> doc = NewDoc();
  com::ComPtr<CMainFrame> page = com::MakeObject<CMainFrame>();
  com::ComPtr<FittingSite> site = com::MakeObject<FittingSite>();
  std::unique_ptr<QWidget> host;
  QWidget& frame;

  // The comma makes the application first and the widget second; Qt allows no QWidget before a
  // QApplication exists.
  LessonViewTest() : host((pluginsdktest::App(), std::make_unique<QWidget>())), frame(*host) {}
  ~LessonViewTest() override {
    // A test may have closed the page itself, and then there is no window left to deactivate. The
    // page is closed before its objects and its site are taken away.
    if (page->GetWindow()) page->Deactivate();
    page->SetObjects(0, nullptr);
    page->SetPageSite(nullptr);
  }

  /// Connects the document and opens its page in the host's frame.
  CEKB_View* Open() {
    EXPECT_EQ(Connect(*doc), S_OK);
    site->page = page.Get();
    site->frame = &frame;
    IUnknown* objects[] = {static_cast<pluginsdk::IBaseDocAccess*>(doc.Get())};
    EXPECT_EQ(page->SetPageSite(site.Get()), S_OK);
    EXPECT_EQ(page->SetObjects(1, objects), S_OK);
    frame.resize(708, 121);
    const RECT rect{0, 0, 708, 121};
    // The window handle is simply the address of the QWidget that serves as the frame.
    EXPECT_EQ(page->Activate(reinterpret_cast<HWND>(&frame), &rect, FALSE), S_OK);
    auto* view = dynamic_cast<CEKB_View*>(page->GetActiveView());
    EXPECT_TRUE(view && view->IsCreated());
    QApplication::processEvents();  // the start-up commands
    return view;
  }
  // Finds a menu entry by the command number kept in the action's data; null when no entry carries
  // it.
  QAction* Action(CEKB_View& view, UINT command) {
    for (QAction* action : view.Menu().findChildren<QAction*>())
      if (action->data().toUInt() == command) return action;
    return nullptr;
  }
};

TEST_F(LessonViewTest, TheDisplayButtonSwitchesStylesAndTheHostFrameFollows) {
  CEKB_View* view = Open();
  ASSERT_NE(view, nullptr);
  view->OnCommand(lesson::kCmdStyleFull);
  // Choosing the full style may itself have reported changes; they are dropped so that only the
  // button's reports are compared below.
  site->changes.clear();
  view->OnCommand(lesson::kCmdDisplayButton);
  EXPECT_EQ(view->size(), QSize(708, 38));
  EXPECT_FALSE(view->KeyboardWindow().isVisible());
  EXPECT_EQ(frame.size(), QSize(708, 38));
  EXPECT_EQ(site->changes, std::vector<DWORD>(2, lesson::kPageStatusResize));
  view->OnCommand(lesson::kCmdDisplayButton);
  EXPECT_EQ(view->size(), QSize(708, 121));
  EXPECT_EQ(frame.size(), QSize(708, 121));
  EXPECT_EQ(doc->DisplayType(), lesson::kStyleFull);
}

TEST_F(LessonViewTest, MenuStatesFollowTheTransportAndTheConnection) {
  CEKB_View* view = Open();
  ASSERT_NE(view, nullptr);
  view->OnCommand(lesson::kCmdStyleControls);
  view->UpdateMenu();
  EXPECT_TRUE(Action(*view, lesson::kCmdSetup)->isEnabled());
  EXPECT_TRUE(Action(*view, lesson::kCmdStyleControls)->isChecked());
  EXPECT_FALSE(Action(*view, lesson::kCmdStyleFull)->isChecked());
  tagMPMSG playing = InitMPMsg();
  playing.guidType = MPMSG_TRANSPORT_CHANGED;
  playing.dwValue = 0x1;
  doc->MPNotify(&playing);
  // No events are run between the notice and this call, so the menu has to follow the document's
  // own transport state and not the notice queued for the view.
  view->UpdateMenu();
  EXPECT_FALSE(Action(*view, lesson::kCmdSetup)->isEnabled()) << "grayed while playing";
  EXPECT_TRUE(Action(*view, lesson::kCmdStyleFull)->isEnabled());
  doc->MPDisconnect();
  view->UpdateMenu();
  for (UINT command : {lesson::kCmdSetup, lesson::kCmdStyleFull, lesson::kCmdStyleControls})
    EXPECT_FALSE(Action(*view, command)->isEnabled()) << command;
  EXPECT_TRUE(Action(*view, lesson::kCmdStyleControls)->isChecked()) << "the style stays checked";
}

TEST_F(LessonViewTest, PlayingDisablesTheSetUpButtonUntilTheSongStops) {
  CEKB_View* view = Open();
  ASSERT_NE(view, nullptr);
  tagMPMSG transport = InitMPMsg();
  transport.guidType = MPMSG_TRANSPORT_CHANGED;
  transport.dwValue = 0x1;
  doc->MPNotify(&transport);  // posted as notice 2, handled from the view's queue
  EXPECT_FALSE(view->SetupButton().IsDisabled()) << "not before the notice is handled";
  QApplication::processEvents();
  EXPECT_TRUE(view->SetupButton().IsDisabled());
  EXPECT_FALSE(view->DisplayButton().IsDisabled());
  transport.dwValue = 0;
  doc->MPNotify(&transport);
  QApplication::processEvents();
  EXPECT_FALSE(view->SetupButton().IsDisabled());
}

TEST_F(LessonViewTest, NoticeFilterPassesItsCodes) {
  CEKB_View* view = Open();
  ASSERT_NE(view, nullptr);
  const tagMPMSG message = InitMPMsg();
  for (int code : {2, 3, 6, 7, 8, 9, 10, 13, 17, 18, 19, 20, 21})
    EXPECT_TRUE(view->NoticeFilter(code, message)) << code;
  for (int code : {1, 4, 5, 11, 14})
    EXPECT_FALSE(view->NoticeFilter(code, message)) << code;
  // Code 14 is the one whose answer depends on the message: it was refused above with the plain
  // message and passes once the flag 0x40000 is set.
  tagMPMSG partTracks = message;
  partTracks.dwFlags = 0x40000;
  EXPECT_TRUE(view->NoticeFilter(14, partTracks));
}

TEST_F(LessonViewTest, ASavedControlsStyleAppliesWithoutAResizeRequest) {
  {
    // A project saved with the Controls style.
    auto saved = NewDoc();
    saved->SetDisplayType(lesson::kStyleControls);
    com::ComPtr<IStream> stream;
    ASSERT_EQ(storage::CreateMemoryStream(stream.Put()), S_OK);
    ASSERT_EQ(saved->Save(stream.Get(), TRUE), S_OK);
    // Saving leaves the stream's position after the written data, so it goes back to the start
    // before the other document reads it.
    stream->Seek(0, 0, nullptr);
    ASSERT_EQ(doc->Load(stream.Get()), S_OK);
  }
  CEKB_View* view = Open();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(doc->DisplayType(), lesson::kStyleControls);
  // The frame was offered at 708 by 121, but the loaded style makes the view 38 high from the
  // start. The page reports that height through its scroll size and not through a status change.
  EXPECT_EQ(view->size(), QSize(708, 38));
  EXPECT_TRUE(site->changes.empty());
  SIZE total{};
  page->GetScrollSizes(&total, nullptr);
  EXPECT_EQ(total.cx, 708);
  EXPECT_EQ(total.cy, 38);
}

TEST_F(LessonViewTest, ClosingWithQueuedNoticesFreesTheirBlocks) {
  CEKB_View* view = Open();
  ASSERT_NE(view, nullptr);
  // The notices are only queued here; no events run before the page closes, so their blocks are
  // still waiting when the view goes away.
  for (int code : {3, 10, 17}) view->PostNotice(code, InitMPMsg());
  // The sanitizer build's leak checker sees a block left behind.
  EXPECT_EQ(page->Deactivate(), S_OK);
  EXPECT_EQ(doc->GetView(), nullptr);
  QApplication::processEvents();
}

/// Runs `steps` in turn from the event loop of whatever dialog is open; each is retried every
/// few milliseconds until it answers true. Should a step never succeed, the open dialogs are
/// cancelled after ten seconds rather than left waiting. The timers go with `context`.
void RunSteps(QObject* context, std::vector<std::function<bool()>> steps) {
  auto* poll = new QTimer(context);
  poll->setInterval(5);
  QObject::connect(poll, &QTimer::timeout, context, [poll, steps = std::move(steps)]() mutable {
    // At most one step is finished per tick. A step is removed only after it returns, so one that
    // ran a dialog's event loop itself would be called again from inside it.
    if (!steps.empty() && steps.front()()) steps.erase(steps.begin());
    if (steps.empty()) poll->stop();
  });
  poll->start();
  auto* cancel = new QTimer(context);
  cancel->setInterval(50);
  QObject::connect(cancel, &QTimer::timeout, context, [cancel] {
    // Dialogs can be stacked, so one is rejected per tick until no modal dialog is left.
    if (auto* dialog = dynamic_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
    else cancel->stop();
  });
  QTimer::singleShot(10000, context, [poll, cancel] {
    if (!poll->isActive()) return;
    poll->stop();
    cancel->start();
  });
}

TEST_F(LessonViewTest, KeysPlayedOnTheKeyboardChooseItsSizeInTheSetUpDialog) {
  CEKB_View* view = Open();
  ASSERT_NE(view, nullptr);
  auto play = [this](BYTE note) {
    for (BYTE velocity : {BYTE{100}, BYTE{0}}) {
      FakeEventList list({Note(note, 0, 0, velocity)});
      auto w = Window(lesson::kBatchInput);
      doc->MPProcess(&list, &w);
    }
  };
  auto noteDialog = [] { return dynamic_cast<lesson::NoteNumberDialog*>(QApplication::activeModalWidget()); };
  auto sizeDialog = [] { return dynamic_cast<lesson::KeyboardSizeDialog*>(QApplication::activeModalWidget()); };
  auto pressAndConfirm = [&](BYTE note) {
    // `note` is copied because the parameter is gone by the time the step runs; the helpers live
    // until the test ends and are taken by reference.
    return [&, note] {
      lesson::NoteNumberDialog* dialog = noteDialog();
      if (!dialog) return false;
      play(note);
      QApplication::processEvents();  // the posted notes
      dialog->accept();
      return true;
    };
  };
  RunSteps(view, {
      [&] {
        lesson::KeyboardSizeDialog* dialog = sizeDialog();
        if (!dialog) return false;
        // Put off to the next turn of the event loop so that this step returns and is removed
        // before the note dialogs begin.
        QTimer::singleShot(0, dialog, [dialog] { dialog->OnOtherSize(); });
        return true;
      },
      pressAndConfirm(36),
      pressAndConfirm(96),
      [&] {
        lesson::KeyboardSizeDialog* dialog = sizeDialog();
        // The size dialog must be in front with no note dialog left, which means both notes are
        // in. Keys 36 to 96 inclusive make 96 - 36 + 1 = 61.
        if (!dialog || dialog->NoteDialog()) return false;
        EXPECT_EQ(dialog->ChosenKeys(), 61);
        dialog->accept();
        return true;
      },
  });
  // The steps must be set up before this call, since it runs the dialog and the checks below need
  // its result.
  view->OnCommand(lesson::kCmdSetupButton);
  EXPECT_EQ(doc->Keys(), 61);
  EXPECT_EQ(doc->Steps(), 1);
  EXPECT_EQ(view->KeyboardWindow().KeyCount(), 61);
}

} // namespace
} // namespace lessontest
