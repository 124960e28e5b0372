#pragma once
// The program's frame shown offscreen over an application with one current song, for the tests
// that drive the song window through the frame.

#include "app/CVelmoApp.h"
#include "app/ui/CMainFrame.h"
#include "app/ui/FrameTrackView.h"
#include "platform/registry/tests/TestHome.h"
#include "views/model/tests/ViewsTestSupport.h"
#include "views/ui/CTrkBlkView.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace app::test {

inline constexpr std::int32_t kMeasure = 4 * 960;
inline constexpr COLORREF kBlockColour = 0x00123456;

/// Two MIDI tracks and a block of two measures on the first from measure 2.
inline void FillSong(song::CVelmoDoc& doc) {
  views::test::MakeTracks(doc, 2);
  views::test::InStep(doc, [&] {
    song::SongBlockInfo info;
    info.start = 2 * kMeasure;
    info.end = 4 * kMeasure;
    info.colour = kBlockColour;
    ASSERT_TRUE(doc.InsertBlock(doc.FindTrackPosition(1), info, true, 0));
  });
}

/// The application's song switches and close questions reach the frame, as the program's
/// shell passes them on.
struct FrameShell final : IAppShell {
  void CurrentDocumentChanged(song::CVelmoDoc* previous) override {
    if (frame) frame->CurrentSongChanged(previous);
  }
  bool CanCloseSong(song::CVelmoDoc& doc) override { return !frame || frame->CanCloseSong(doc); }
  CMainFrame* frame = nullptr;
};

/// The application with one song, current, and its frame shown.
struct ShownFrame {
  explicit ShownFrame(const std::function<void(song::CVelmoDoc&)>& fill = FillSong) {
    velmo.SetCurrentDocument(velmo.CreateSongDocument());
    fill(*velmo.CurrentDocument());
    frame = std::make_unique<CMainFrame>(velmo, true);
    shell.frame = frame.get();
    frame->resize(1400, 700);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
  }
  ~ShownFrame() { shell.frame = nullptr; }
  FrameTrackView& Window() {
    EXPECT_NE(frame->SongWindow(), nullptr);
    return *frame->SongWindow();
  }
  /// The track views among the frame's widgets.
  int TrackViewCount() const {
    int count = 0;
    for (QWidget* child : frame->findChildren<QWidget*>()) count += dynamic_cast<views::CTrkBlkView*>(child) != nullptr;
    return count;
  }

  registry::testing::TestHome home;
  FrameShell shell;
  CVelmoApp velmo{shell, {}, "/"};
  std::unique_ptr<CMainFrame> frame;
};

/// Answers the next modal dialog of type `Dialog` once it shows: `answer` fills it, then it is
/// accepted, or rejected when `accept` is false.
template <class Dialog>
void AnswerNextDialog(std::function<void(Dialog&)> answer, bool accept = true) {
  QTimer::singleShot(0, [answer, accept] {
    auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    answer(*dialog);
    accept ? dialog->accept() : dialog->reject();
  });
}

} // namespace app::test
