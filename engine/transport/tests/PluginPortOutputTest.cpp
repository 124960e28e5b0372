// The song's services play what a plug-in sends at once: on the event's own song port and
// channel, through the output filter, handed to the core without waiting for an input poll.
#include "engine/midi/tests/DocMidiRig.h"
#include "engine/transport/TransportServices.h"

namespace {

using core::ShortMessage;
using hostmidi::testing::DocMidiRig;
using hostmidi::testing::Sent;
using song::test::ShortPlayerEvent;

/// A song on the rig's ports with the services bound to it, as the program makes every song.
struct BoundSong {
  song::test::FakeSongServices shell;
  transport::TransportServices services{shell};
  DocMidiRig rig{&services};
  BoundSong() {
    services.Bind(&rig.doc, nullptr);
    song::MidiFilterSettings filters;
    filters.filters[0] = hostmidi::kFilterProgram;  // output: no program changes
    EXPECT_TRUE(rig.doc.SetMidiFilters(filters));
    rig.TakeSent();
  }
  ~BoundSong() { services.Bind(nullptr, nullptr); }
};

TEST(PluginPortOutput, EventsGoOutAtOnceOnTheirOwnPortAndChannel) {
  BoundSong song;
  const struct {
    const char* what;
    tagMPEVENT event;
    std::vector<Sent> sent;
  } cases[] = {
      {"note on port A", ShortPlayerEvent(MPNOTE_ON, song.rig.portA, 4, 60, 100), {{3, ShortMessage(0x94, 60, 100)}}},
      {"controller on port B, channel 15", ShortPlayerEvent(MPCNTRL_CHNG, song.rig.portB, 15, 7, 90),
       {{5, ShortMessage(0xBF, 7, 90)}}},
      {"only the channel's low bits", ShortPlayerEvent(MPNOTE_OFF, song.rig.portA, 0x12, 60), {{3, ShortMessage(0x82, 60, 0)}}},
      {"blocked by the output filter", ShortPlayerEvent(MPPROG_CHNG, song.rig.portA, 0, 5), {}},
      {"a closed port", ShortPlayerEvent(MPNOTE_ON, song.rig.closedPort, 0, 60, 100), {}},
      {"no port", ShortPlayerEvent(MPNOTE_ON, 0, 0, 60, 100), {}},
      {"a port the song does not have", ShortPlayerEvent(MPNOTE_ON, 77, 0, 60, 100), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    song.services.SendEventToPort(c.event);
    EXPECT_EQ(song.rig.TakeSent(), c.sent);
  }
}

TEST(PluginPortOutput, SystemExclusiveDataIsCopiedBeforeTheCallReturns) {
  BoundSong song;
  BYTE bytes[] = {0x43, 0xB0, 0x7A, 0x00, 0xF7};  // without the leading 0xF0
  tagMPEVENT e = ShortPlayerEvent(MPSYS_EX1, song.rig.portB, 1, 0);
  e.dwSize = sizeof bytes;
  e.pData = bytes;
  song.services.SendEventToPort(e);
  bytes[3] = 0x7F;  // the caller's buffer is free again
  ASSERT_EQ(song.rig.core.calls.size(), 1u);
  EXPECT_EQ(song.rig.core.calls[0].event.port, 5);
  EXPECT_EQ(song.rig.core.calls[0].data, (std::vector<BYTE>{0x43, 0xB0, 0x7A, 0x00, 0xF7}));
}

TEST(PluginPortOutput, NothingIsSentWithoutASongOrACore) {
  BoundSong song;
  const tagMPEVENT note = ShortPlayerEvent(MPNOTE_ON, song.rig.portA, 0, 60, 100);
  song.services.Bind(nullptr, nullptr);
  song.services.SendEventToPort(note);
  EXPECT_TRUE(song.rig.TakeSent().empty()) << "unbound";

  song.services.Bind(&song.rig.doc, nullptr);
  song.rig.doc.AttachCore(nullptr);
  EXPECT_EQ(song.rig.doc.SendPlayerEventToPort(note), E_FAIL);
  song.services.SendEventToPort(note);
  EXPECT_EQ(song.rig.doc.MidiOutput().HeldCount(0, 60), 0u) << "nothing queued either";
}

} // namespace
