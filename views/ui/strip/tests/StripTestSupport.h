#pragma once
// The fixture of the strip tests: a song of five tracks named "1" to "5", its parameter view
// shown offscreen with its rows built (its profile in a scratch home), a recording track view
// beside it, and mouse input sent straight to a widget.

#include "platform/registry/tests/TestHome.h"
#include "song/CVelmoDoc.h"
#include "views/model/tests/ViewsTestSupport.h"
#include "views/ui/strip/CTrkParamView.h"
#include "views/ui/strip/CTrkStrip.h"
#include "views/ui/strip/ITrackViewLink.h"
#include "widgets/CLevelMeterWnd.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace views::test {

/// Records what the parameter view asks of the track view.
struct FakeTrackView : ITrackViewLink {
  void InvalidatePane() override { ++paneRepaints; }
  void ResetPaneCache() override { ++cacheResets; }
  void SelectTrackBlocks(song::Position track, Qt::KeyboardModifiers) override { selected.push_back(track); }
  void ScrollVertical(int code, int) override { scrollCodes.push_back(code); }
  void SetPaneOriginY(int y) override { paneOriginY = y; }

  int paneRepaints = 0;
  int cacheResets = 0;
  std::vector<song::Position> selected;
  std::vector<int> scrollCodes;
  int paneOriginY = -1;
};

/// Sends one mouse event of `type` at `pos` (widget coordinates).
inline void SendMouse(QWidget& widget, QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::LeftButton,
                      Qt::MouseButtons held = Qt::LeftButton) {
  QMouseEvent event(type, QPointF(pos), QPointF(widget.mapToGlobal(pos)), button, held, Qt::NoModifier);
  QApplication::sendEvent(&widget, &event);
}

/// A left-button drag from `from` through `through` to `to`.
inline void Drag(QWidget& widget, QPoint from, const std::vector<QPoint>& through, QPoint to) {
  SendMouse(widget, QEvent::MouseButtonPress, from);
  for (QPoint p : through) SendMouse(widget, QEvent::MouseMove, p, Qt::NoButton);
  SendMouse(widget, QEvent::MouseMove, to, Qt::NoButton);
  SendMouse(widget, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

class StripTest : public ::testing::Test {
 protected:
  static constexpr int kHeader = 30;

  void SetUp() override {
    MakeTracks(m_doc, 5);
    m_view.SetTrackView(&m_trackView);
    m_view.resize(400, 300);
    m_view.SetHeaderHeight(kHeader);
    m_view.show();
    Rebuild();
  }
  void TearDown() override { m_view.hide(); }

  song::Position Track(int index) {
    song::SongLockHold hold(m_doc.Lock(), song::CSongLock::Shared);
    return m_doc.FindTrackPosition(index);
  }
  void SetFolder(int index, int folder) { SetTrackFolder(m_doc, index, folder); }
  std::string Visible() { return VisibleRows(m_doc, m_view.Rows()); }
  std::string Order() { return TrackOrder(m_doc); }
  /// Handles the posted rebuild events.
  void Rebuild() {
    if (!m_view.RebuildPending()) {
      m_view.RequestRebuild();
      m_view.PostRebuild();
    }
    QCoreApplication::sendPostedEvents(&m_view, CTrkParamView::kRebuildEvent);
  }
  CTrkStrip& Strip() { return *m_view.TrackStrip(); }

  registry::testing::TestHome m_home;  ///< the grid reads and writes its columns in the profile
  song::CVelmoDoc m_doc;
  FakeTrackView m_trackView;
  CTrkParamView m_view{m_doc};
};

} // namespace views::test
