#pragma once
// Gestures and read-backs of the block pane's tests.

#include "views/model/CBlockCommands.h"
#include "views/ui/tests/TrackViewFixture.h"

#include <string>

namespace views::test {

class BlockPaneFixture : public TrackViewFixture {
 protected:
  void SetUp() override {
    TrackViewFixture::SetUp();
    view->SetGrid(2);  // quarter notes: 960 ticks, 15 pixels at 64 ticks a pixel
    doc.ClearUndoHistory();
  }
  /// The client x of a tick.
  int X(std::int32_t tick) { return Pane().TickToX(tick) - Pane().GetScrollOrigin().x(); }
  /// A point in the middle of track `track`'s row at `tick`.
  QPoint At(int track, std::int32_t tick) {
    const RowSpan band = Band(track);
    return {X(tick), (band.top + band.bottom) / 2};
  }
  /// A block set up outside the history.
  song::Position Block(int track, std::int32_t start, std::int32_t end) {
    song::Position b = nullptr;
    Edit([&] { b = InsertBlock(track, start, end, 0xCDCDCD); });
    doc.ClearUndoHistory();
    Settle();
    return b;
  }
  /// A link to `target` of track `track` right behind it (outside the history); the link.
  song::Position LinkBehind(int track, song::Position target) {
    Edit([&] {
      doc.ClearBlockSelection();
      doc.SelectBlock(Track(track), target);
      CBlockCommands links;
      links.SetSongDocument(&doc);
      ASSERT_TRUE(links.OnCreateLinkBlock());
    });
    doc.ClearUndoHistory();
    doc.ClearBlockSelection();
    Settle();
    return doc.GetTrack(Track(track))->Blocks().GetTailPosition();
  }
  void Use(int tool) { static_cast<CEditRollWnd&>(Pane()).SelectTool(tool); }
  void Click(QPoint at, Qt::KeyboardModifiers keys = {}) {
    QTest::mousePress(&Pane(), Qt::LeftButton, keys, at);
    QTest::mouseRelease(&Pane(), Qt::LeftButton, keys, at);
    Settle();
  }
  /// Press, moves through `to` (the first move only starts the tracking), release there.
  void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers keys = {}) {
    QTest::mousePress(&Pane(), Qt::LeftButton, keys, from);
    QTest::mouseMove(&Pane(), from + QPoint(1, 0));
    QTest::mouseMove(&Pane(), (from + to) / 2);
    QTest::mouseMove(&Pane(), to);
    QTest::mouseRelease(&Pane(), Qt::LeftButton, keys, to);
    Settle();
  }
  /// Each block as "track:start-end" in track order, selected ones marked "*".
  std::string Blocks() {
    std::string out;
    for (int t = 1; t < static_cast<int>(doc.GetTrackCount()); ++t) {
      auto& blocks = doc.GetTrack(Track(t))->Blocks();
      for (song::Position b = blocks.GetHeadPosition(); b; b = b->next) {
        const song::SongBlockInfo& i = blocks.GetAt(b)->Info();
        out += (out.empty() ? "" : " ") + std::to_string(t) + ":" + std::to_string(i.start) + "-" +
               std::to_string(i.end) + (doc.IsBlockSelected(b) ? "*" : "");
      }
    }
    return out;
  }
  std::string StepName() {
    std::string name;
    return doc.GetUndoName(name) ? name : "";
  }
  /// The edit made exactly one step named `name`, and one undo gives `before` back.
  void ExpectOneStep(const std::string& name, const std::string& before) {
    EXPECT_EQ(doc.UndoStepCount(), 1u);
    EXPECT_EQ(StepName(), name);
    ASSERT_TRUE(doc.Undo());
    Settle();
    doc.ClearBlockSelection();
    EXPECT_EQ(Blocks(), before);
  }
};

} // namespace views::test
