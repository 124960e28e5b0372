/*
 * Sends one song message after another through a document and compares which listeners the relay
 * reached, and in which order. One recorder stands in for the pane's host, the other views and the
 * plug-in side, so all calls land in one string. Text such as "tool master " therefore checks
 * order as well as delivery.
 */
#include "views/model/TrackViewRelay.h"

#include "song/CVelmoDoc.h"
#include "views/model/CBlockPaneRefresh.h"
#include "views/model/CTimeLine.h"
#include "views/model/TrackRows.h"

#include <gtest/gtest.h>

#include <string>

namespace views {
namespace {

// The pane's own callbacks write nothing, so a message that goes to the pane alone leaves `got`
// empty.
struct Recorder : IBlockPaneHost, ITrackViewPeers, song::ISongObserver {
  bool PostRefresh() override { return true; }
  void Repaint(const RECT&) override {}
  void UpdateHorizontalRange() override {}
  void SelectTool(DWORD) override { got += "tool "; }
  void NotifyMasterSection(const tagMPMSG&) override { got += "master "; }
  void SetNotePaletteState(const tagMPMSG&) override { got += "palette "; }
  void OnSongMessage(const tagMPMSG&) override { got += "plugins "; }
  std::string got;
};

TEST(TrackViewRelay, EachMessageReachesItsListeners) {
  struct Case {
    const GUID* type;
    const char* got;
  };
  const Case cases[] = {
      {&MPMSG_DATA_CHANGED, "master plugins "},
      {&MPMSG_TEMPO_CHANGED, "master plugins "},
      {&MPMSG_BLOCK_VALUE_CHANGED, ""},            // the pane only
      {&MPMSG_VIEW_INTERNAL, "tool master "},      // the views' own: no plug-in hears it
      {&MPMSG_STEP_NOTE_CHANGED, "master palette plugins "},
  };
  song::CVelmoDoc doc;
  TrackRows rows;
  CTimeLine line;
  Recorder r;
  CBlockPaneRefresh pane(doc, rows, line, r);
  // Adapts the pane, which is no song observer itself, to the interface the relay takes.
  struct PaneHandler : song::ISongObserver {
    explicit PaneHandler(CBlockPaneRefresh& pane) : pane(pane) {}
    void OnSongMessage(const tagMPMSG& m) override { pane.OnSongChanged(m); }
    CBlockPaneRefresh& pane;
  } handler(pane);
  TrackViewRelay relay(handler, r, &r);
  doc.AddObserver(&relay);
  for (const Case& c : cases) {
    r.got.clear();
    tagMPMSG m = InitMPMsg();
    m.guidType = *c.type;
    doc.BroadcastMessage(m);
    EXPECT_EQ(r.got, c.got);
  }
  // The relay is destroyed before `doc`, so the document must give up its pointer first.
  doc.RemoveObserver(&relay);
}

} // namespace
} // namespace views
