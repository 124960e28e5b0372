#pragma once
// The fixture of the grid and title bar tests: the strip fixture's view made wide, over eight
// tracks of 20-pixel rows, tracks 4 and 7 in folder 1 (closed), so the visible rows are
// "1 2 3 F1 5 6 8"; with points of the grid's cells found by column caption.

#include "views/model/grid/ColumnStrip.h"
#include "views/ui/columns/CTrkColumn.h"
#include "views/ui/grid/CColumnTitleBar.h"
#include "views/ui/grid/CTrkParamGrid.h"
#include "views/ui/strip/tests/StripTestSupport.h"

#include <QTest>

#include <string>

namespace views::test {

class GridTest : public StripTest {
 protected:
  static constexpr int kRowHeight = 20;

  void SetUp() override {
    StripTest::SetUp();
    MakeTracks(m_doc, 8, [](song::SongTrackInfo& info, int i) {
      if (i == 4 || i == 7) song::SetTrackFolderNumber(info, 1);
    });
    Rebuild();
    m_view.SetRowZoom(2);
    m_view.resize(800, 400);
    ASSERT_EQ(Visible(), "1 2 3 F1 5 6 8");
  }

  CTrkParamGrid& Grid() { return *m_view.Grid(); }
  /// The column index of a caption; -1 when the grid has no such column.
  int ColumnOf(const std::string& caption) {
    for (int i = 0; i < Grid().ColumnCount(); ++i)
      if (Grid().Column(i).Caption() == caption) return i;
    return -1;
  }
  /// The grid's captions left to right.
  std::string Captions() {
    std::string out;
    for (int i = 0; i < Grid().ColumnCount(); ++i) out += (out.empty() ? "" : " ") + Grid().Column(i).Caption();
    return out;
  }
  /// The middle of a cell in grid window pixels.
  QPoint Cell(const std::string& caption, int row) {
    const ColumnSpan span = SpanOfColumn(Grid().ColumnWidths(), ColumnOf(caption));
    return QPoint((span.left + span.right) / 2, row * kRowHeight + kRowHeight / 2) - Grid().GetScrollOrigin();
  }
  song::SongTrackInfo Info(int index) {
    song::SongTrackInfo info;
    song::SongLockHold hold(m_doc.Lock(), song::CSongLock::Shared);
    m_doc.GetTrackInfo(m_doc.FindTrackPosition(index), info);
    return info;
  }
};

} // namespace views::test
