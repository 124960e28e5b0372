// The track voice dialog: OK auditions the chosen voice on the track's port and channel,
// Cancel sends nothing.
#include "views/ui/dialogs/CTrackVoiceDlg.h"

#include "engine/midi/tests/DocMidiRig.h"

#include <QListWidget>

namespace views::test {
namespace {

using core::ShortMessage;
using hostmidi::testing::DocMidiRig;
using hostmidi::testing::Sent;

/// Bank 1/2, program 20, for a track without a channel of its own on the rig's port A.
TrackVoiceRequest Request(const DocMidiRig& rig) {
  TrackVoiceRequest request;
  request.voice.eStatus = MPPATCH;
  request.voice.byPost1 = 1;
  request.voice.byPost2 = 2;
  request.voice.byPost3 = 19;
  request.port = rig.portA;
  request.channel = -1;
  return request;
}

TEST(TrackVoiceDlg, OkAuditionsTheChosenVoiceOnTheTracksPortAndChannel) {
  DocMidiRig rig;
  const auto chosen = RunTrackVoiceDlg(rig.doc, Request(rig), nullptr, [](CTrackVoiceDlg& dialog) {
    EXPECT_EQ(dialog.Channel(), 0) << "a track without a channel uses channel 1";
    // The user picks program 33 in the plain list.
    dialog.findChild<QListWidget*>(QString::number(pluginpages::kIdProgramList))->setCurrentRow(32);
    return int(QDialog::Accepted);
  });
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->byPost3, 32);
  EXPECT_EQ(rig.TakeSent(), (std::vector<Sent>{{3, ShortMessage(0xB0, 0, 1)},
                                               {3, ShortMessage(0xB0, 32, 2)},
                                               {3, ShortMessage(0xC0, 32)}}));
}

TEST(TrackVoiceDlg, CancelSendsNothingAndGivesNoVoice) {
  DocMidiRig rig;
  const auto chosen =
      RunTrackVoiceDlg(rig.doc, Request(rig), nullptr, [](CTrackVoiceDlg&) { return int(QDialog::Rejected); });
  EXPECT_FALSE(chosen);
  EXPECT_TRUE(rig.TakeSent().empty());
}

TEST(TrackVoiceDlg, AClosedPortOrNoCoreSendsNothing) {
  DocMidiRig rig;
  CTrackVoiceDlg dialog(rig.doc);
  dialog.SetPort(rig.closedPort);
  dialog.SetChannel(5);
  const TrackVoiceRequest request = Request(rig);
  EXPECT_FALSE(dialog.Audition(request.voice));
  rig.doc.AttachCore(nullptr);
  dialog.SetPort(rig.portA);
  EXPECT_FALSE(dialog.Audition(request.voice));
  EXPECT_TRUE(rig.TakeSent().empty());
}

} // namespace
} // namespace views::test
