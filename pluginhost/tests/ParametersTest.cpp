// The player's parameters and ports: the parameter table's sizes, directions and codes, the
// edge cases of the handlers, virtual ports.
#include "platform/com/SafeArray.h"
#include "platform/com/WideText.h"
#include "platform/sys/FakeMessageBoxService.h"
#include "pluginhost/CPluginManager.h"
#include "pluginhost/access/ManagerInterfaces.h"
#include "player/TaskMemory.h"
#include "song/CMidiPortMap.h"
#include "song/CVelmoDoc.h"
#include "song/tests/FakeCoreMain.h"
#include "song/tests/SongTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

using pluginhost::CPluginManager;

namespace {

/// The song's neighbours that record locates and posted notices.
struct ParameterServices final : song::test::FakeSongServices {
  // Each tick is recorded in call order and nothing moves, so a test can read from `locates`
  // exactly where the transport code asked to go.
  int LocateTo(std::int32_t tick, std::uint32_t) override {
    locates.push_back(tick);
    return 1;
  }
  // Returning false before `l` is looked at leaves the message with the caller, who still has to
  // free it. A test sets `postable` to false to drive that path.
  bool PostNotify(std::uint32_t message, std::uintptr_t w, std::intptr_t l) override {
    if (!postable) return false;
    // Message 1582 with a non-null `l` carries a heap-allocated tagMPMSG that belongs to the
    // receiver once the post succeeds. The fake therefore keeps a copy for the test and deletes
    // the original.
    if (message == 1582 && l) {
      notices.push_back(*reinterpret_cast<tagMPMSG*>(l));
      delete reinterpret_cast<tagMPMSG*>(l);
    }
    return FakeSongServices::PostNotify(message, w, l);
  }
  std::vector<std::int32_t> locates;
  std::vector<tagMPMSG> notices;
  bool postable = true;
};

// One open port with a fixed GUID and one tone on channel index 3. The tests know this port as id
// 1, and the port channel parameter must find this tone again.
std::unique_ptr<song::CMidiPortMap> DevicePorts() {
  auto map = std::make_unique<song::CMidiPortMap>();
  song::MidiPortSettings s;
  s.name = "Device";
  s.present = s.open = 1;
  s.portClsid = com::GuidLiteral("{11111111-2222-3333-4444-555555555555}");
  s.channelToneMap[3] = com::GuidLiteral("{AAAAAAAA-2222-3333-4444-555555555555}");
  map->AddPort(std::make_unique<song::CMidiPort>(s));
  return map;
}

class ParametersTest : public ::testing::Test {
 protected:
  // Both interfaces come from the same manager, so parameter and port calls act on one song. The
  // checks are EXPECT because gtest's ASSERT macros return from the function, which a constructor
  // does not allow.
  ParametersTest() {
    EXPECT_EQ(manager.QueryInterface(IMPParameters::kIid, params.PutVoid()), S_OK);
    EXPECT_EQ(manager.QueryInterface(IMPPorts::kIid, ports.PutVoid()), S_OK);
  }
  // The size handed to the manager is that of the C++ argument, so a local struct or array must
  // have exactly the layout the parameter expects. An array keeps its length here because it is
  // taken by reference: DWORD[3] is passed as 12 bytes, not as a pointer's size.
  template <class T>
  HRESULT Get(REFGUID id, T& value, LONGLONG time = 0, LONGLONG* change = nullptr) {
    return params->MPGetParameter(id, time, change, sizeof value, &value);
  }
  template <class T>
  HRESULT Set(REFGUID id, const T& value, LONGLONG time = 0) {
    return params->MPSetParameter(id, time, sizeof value, &value);
  }

  // Declaration order matters: members are destroyed from the bottom up, so the interface pointers
  // are released before the manager goes, the manager before the song it points to, and the song
  // before its services and port map.
  ParameterServices services;
  std::unique_ptr<song::CMidiPortMap> devices = DevicePorts();
  // The same map serves as output and input ports, so port ids mean the same on both sides here.
  // PlayerPortsTest below uses two maps to tell the sides apart.
  song::CVelmoDoc doc{&services, devices.get(), devices.get()};
  CPluginManager manager{&doc, 0};
  com::ComPtr<IMPParameters> params;
  com::ComPtr<IMPPorts> ports;
};

} // namespace

// Checks how each parameter refuses a call. Apart from the any-size row, no call here passes both
// an accepted size and a value, so the song is not changed by the sizes under test.
TEST_F(ParametersTest, SizesDirectionsAndCodesOfTheTable) {
  // Marks a direction the parameter does not have. It is negative so that it cannot be mistaken
  // for a byte count.
  constexpr int kNo = -1;
  // Marks a write that looks at neither size nor value; it is tested with 3 bytes and a null
  // pointer.
  constexpr int kAny = -2;
  struct Case {
    const char* name;
    GUID id;
    int get;
    int set;
    // The code differs by parameter: some refuse a bad size with E_INVALIDARG, others with E_FAIL.
    // Callers can see the difference, so the table pins it. A missing direction gives E_INVALIDARG
    // whatever this field says.
    HRESULT wrongSize;  ///< of both directions
  } cases[] = {
      {"tempo", MPPARAM_TEMPO, 16, kNo, E_INVALIDARG},
      {"meter", MPPARAM_METER, 12, kNo, E_INVALIDARG},
      {"key", MPPARAM_KEY, 12, kNo, E_INVALIDARG},
      {"loop", MPPARAM_LOOP, 24, 24, E_INVALIDARG},
      {"position", MPPARAM_POSITION, 16, 16, E_INVALIDARG},
      {"transport", MPPARAM_TRANSPORT, 4, 4, E_INVALIDARG},
      {"post message", MPPARAM_POST_MESSAGE, kNo, 72, E_INVALIDARG},
      {"send setup", MPPARAM_SEND_SETUP, 4, 4, E_FAIL},
      {"play tempo", MPPARAM_PLAY_TEMPO, 8, 8, E_FAIL},
      {"transpose", MPPARAM_TRANSPOSE, 4, 4, E_FAIL},
      {"track value", MPPARAM_TRACK_VALUE, 8, 8, E_FAIL},
      {"project value", MPPARAM_PROJECT_VALUE, 32, 32, E_FAIL},
      {"song end", MPPARAM_SONG_END, 8, kNo, E_INVALIDARG},
      {"soft-synth query", MPPARAM_SOFTSYNTH_QUERY, 8, kNo, E_FAIL},
      {"time context on", MPPARAM_TIME_CONTEXT_ON, 4, 4, E_FAIL},
      {"pause", MPPARAM_PAUSE, 4, 4, E_FAIL},
      {"record settings", MPPARAM_RECORD_SETTINGS, 24, 24, E_FAIL},
      {"tempo mode", MPPARAM_TEMPO_MODE, 4, 4, E_INVALIDARG},
      {"click mode", MPPARAM_CLICK_MODE, 4, 4, E_INVALIDARG},
      {"song file type", MPPARAM_SONG_FILE_TYPE, 4, kNo, E_INVALIDARG},
      {"port channel", MPPARAM_PORT_CHANNEL, 24, kNo, E_INVALIDARG},
      {"audio format", MPPARAM_AUDIO_FORMAT, 12, kNo, E_INVALIDARG},
      {"audio ports", MPPARAM_AUDIO_PORTS, sizeof(MPAUDIOPORTS), kNo, E_INVALIDARG},
      {"time context", MPPARAM_TIME_CONTEXT, 12, 12, E_INVALIDARG},
      {"restart", MPPARAM_RESTART, kNo, 4, E_FAIL},
      {"loop range", MPPARAM_LOOP_RANGE, kNo, 24, E_INVALIDARG},
      {"disable auto stop", MPPARAM_DISABLE_AUTO_STOP, kNo, kAny, S_OK},
      {"plug-in window", MPPARAM_PLUGIN_WINDOW, sizeof(MPPLUGINWINDOW), sizeof(MPPLUGINWINDOW), E_INVALIDARG},
      {"undo group", MPPARAM_UNDO_GROUP, kNo, sizeof(MPUNDOGROUP), E_INVALIDARG},
      {"undo group ex", MPPARAM_UNDO_GROUP_EX, kNo, sizeof(MPUNDOGROUP), E_INVALIDARG},
      {"unanswered 1", MPPARAM_UNANSWERED_1, kNo, kNo, E_INVALIDARG},
      {"unanswered 2", MPPARAM_UNANSWERED_2, kNo, kNo, E_INVALIDARG},
      {"unanswered 3", MPPARAM_UNANSWERED_3, kNo, kNo, E_INVALIDARG},
      {"unknown", com::GuidLiteral("{01234567-89AB-CDEF-0123-456789ABCDEF}"), kNo, kNo,
       E_INVALIDARG},
  };
  std::vector<unsigned char> buffer(256, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.get == kNo) {
      // A plausible size and a real buffer are passed, so the refusal can come from the missing
      // direction and not from a null value.
      EXPECT_EQ(params->MPGetParameter(c.id, 0, nullptr, 16, buffer.data()), E_INVALIDARG);
    } else {
      // One byte too many must be refused as well as too few: tempo takes 16, so 17 is tried. The
      // write below goes the other way, with loop's 24 tried as 23.
      EXPECT_EQ(params->MPGetParameter(c.id, 0, nullptr, c.get + 1, buffer.data()), c.wrongSize);
      // With the size right and the pointer null the code is E_INVALIDARG for every readable
      // parameter, even those that answer a wrong size with E_FAIL.
      EXPECT_EQ(params->MPGetParameter(c.id, 0, nullptr, c.get, nullptr), E_INVALIDARG)
          << "a value is needed";
    }
    if (c.set == kNo) {
      EXPECT_EQ(params->MPSetParameter(c.id, 0, 16, buffer.data()), E_INVALIDARG);
    } else if (c.set == kAny) {
      EXPECT_EQ(params->MPSetParameter(c.id, 0, 3, nullptr), S_OK);
    } else {
      EXPECT_EQ(params->MPSetParameter(c.id, 0, c.set - 1, buffer.data()), c.wrongSize);
    }
  }
}

TEST_F(ParametersTest, MapsAtATime) {
  // Mirrors the 16 bytes of the tempo parameter: 8 for the tick and 4 for each word.
  struct Tempo {
    LONGLONG tick;
    DWORD bpm;
    DWORD unused;
  } tempo{};
  // Starts at -1 so that the 0 expected below proves the call wrote it.
  LONGLONG change = -1;
  // The lookup takes the last entry at or before the time asked for. With just the opening tempo
  // in the song, tick 5000 finds the entry at tick 0, and `change` reports that same tick.
  ASSERT_EQ(Get(MPPARAM_TEMPO, tempo, 5000, &change), S_OK);
  EXPECT_EQ(tempo.tick, 0);
  EXPECT_EQ(tempo.bpm, 120u);
  EXPECT_EQ(change, 0);

  // A manager without a song still answers the interface queries. Tempo and meter then have
  // defaults, while parameters that need the song fail on reading.
  CPluginManager songless;
  com::ComPtr<IMPParameters> alone;
  ASSERT_EQ(songless.QueryInterface(IMPParameters::kIid, alone.PutVoid()), S_OK);
  // Junk in each field shows that the default answer overwrites what the caller had.
  tempo = {99, 99, 99};
  ASSERT_EQ(alone->MPGetParameter(MPPARAM_TEMPO, 0, nullptr, sizeof tempo, &tempo), S_OK);
  EXPECT_EQ(tempo.bpm, 120u) << "120 beats per minute without a song";
  EXPECT_EQ(tempo.tick, 0);
  // The first word is the measure where the meter starts, counted from 1, and the second is the
  // number of beats.
  DWORD meter[3] = {};
  ASSERT_EQ(alone->MPGetParameter(MPPARAM_METER, 0, nullptr, sizeof meter, meter), S_OK);
  EXPECT_EQ(meter[0], 1u);
  EXPECT_EQ(meter[1], 4u);
  EXPECT_EQ(meter[2], 2u);
  DWORD word = 0;
  EXPECT_EQ(alone->MPGetParameter(MPPARAM_TRANSPORT, 0, nullptr, 4, &word), E_FAIL)
      << "reads of the song fail without one";
  EXPECT_EQ(alone->MPSetParameter(MPPARAM_TRANSPORT, 0, 4, &word), S_OK)
      << "writes to the song do nothing without one";

  // A tempo and a meter change later in the song.
  ASSERT_TRUE(doc.BeginUndo("Maps"));
  {
    // The exclusive song lock is held across the track lookup and both inserts, so the positions
    // found stay valid until they are used. The scope releases it before the undo step is closed.
    song::SongLockHold hold(doc.Lock(), song::CSongLock::Exclusive);
    // The tempo is in microseconds per quarter note: 60,000,000 / 400,000 gives the 150 beats per
    // minute read below.
    auto t = song::test::EventBuilder::Tempo(7680, 400000);
    // Tick 7680 is two measures of 3840 ticks into the song, so this meter starts measure 3. The 3
    // is the beat count that comes back in the second word.
    auto m = song::test::EventBuilder::Meter(7680, 3, 2);
    const song::Position master = doc.GetFirstTrackPosition();
    const song::Position block = doc.GetTrack(master)->Blocks().GetHeadPosition();
    ASSERT_TRUE(doc.InsertEvent(master, block, t.Record(), true, 0));
    ASSERT_TRUE(doc.InsertEvent(master, block, m.Record(), true, 0));
  }
  doc.EndUndo(true);
  // Tick 8000 lies past the change at 7680, so the new entry answers, and both the tick in the
  // value and `change` name 7680 rather than the time asked for.
  ASSERT_EQ(Get(MPPARAM_TEMPO, tempo, 8000, &change), S_OK);
  EXPECT_EQ(tempo.tick, 7680);
  EXPECT_EQ(tempo.bpm, 150u);
  EXPECT_EQ(change, 7680);
  ASSERT_EQ(Get(MPPARAM_METER, meter, 8000, &change), S_OK);
  EXPECT_EQ(meter[0], 3u) << "the meter starts measure 3";
  EXPECT_EQ(meter[1], 3u);
  LONGLONG end = 0;
  ASSERT_EQ(Get(MPPARAM_SONG_END, end), S_OK);
  EXPECT_EQ(end, doc.GetSongEndTick());
}

TEST_F(ParametersTest, LoopTransportAndRecordSettings) {
  // Mirrors the 24 bytes of the loop parameters: two 8-byte ticks, the time format and one spare
  // word.
  struct Loop {
    LONGLONG start;
    LONGLONG end;
    DWORD format;
    DWORD unused;
  } loop{1920, 960, MPTIME_MUSIC, 0};
  // A reversed range is accepted, not refused. The start 1920 is kept, the end 960 is raised to
  // it, and the empty loop is off.
  ASSERT_EQ(Set(MPPARAM_LOOP, loop), S_OK);
  EXPECT_EQ(doc.Player().loop.on, 0) << "start not before end switches the loop off";
  EXPECT_EQ(doc.Player().loop.start, 1920);
  EXPECT_EQ(doc.Player().loop.end, 1920);
  loop = {960, 3840, MPTIME_MUSIC, 0};
  ASSERT_EQ(Set(MPPARAM_LOOP, loop), S_OK);
  EXPECT_EQ(doc.Player().loop.on, 1);
  // The loop was on from the call before, so the 0 below shows that setting a range also switches
  // a running loop off, even for the valid range 960 to 3840.
  ASSERT_EQ(Set(MPPARAM_LOOP_RANGE, loop), S_OK);
  EXPECT_EQ(doc.Player().loop.on, 0) << "a range never switches the loop on";
  // The size is right and the ticks are valid, so E_FAIL comes from the time format alone: loop
  // limits are taken in musical time.
  loop.format = MPTIME_SAMPLES;
  EXPECT_EQ(Set(MPPARAM_LOOP, loop), E_FAIL);

  // Back to the start of the measure before when the position is a measure start.
  song::testing::FakeCoreMain core;
  // The transport commands start from the core's position, so the test moves the song by setting
  // `core.position.ticks`.
  doc.AttachCore(&core);
  services.locates.clear();
  // Tick 7680 is exactly the start of measure 3, so stepping back goes a full measure to 3840.
  // From 7780, inside the measure, the same command goes to that measure's own start at 7680.
  core.position.ticks = 2 * 3840;
  DWORD word = 0x8;
  ASSERT_EQ(Set(MPPARAM_TRANSPORT, word), S_OK);
  core.position.ticks = 2 * 3840 + 100;
  ASSERT_EQ(Set(MPPARAM_TRANSPORT, word), S_OK);
  // The forward command goes to the next measure start: from 7780 that is 11520, the last of the
  // three locates expected.
  word = 0x4;
  ASSERT_EQ(Set(MPPARAM_TRANSPORT, word), S_OK);
  EXPECT_EQ(services.locates, (std::vector<std::int32_t>{3840, 2 * 3840, 3 * 3840}));
  // Both bits are sent in one write and must both come back, so a single transport word can carry
  // more than one command.
  word = 0x30;
  ASSERT_EQ(Set(MPPARAM_TRANSPORT, word), S_OK);
  ASSERT_EQ(Get(MPPARAM_TRANSPORT, word), S_OK);
  EXPECT_EQ(word, 0x30u) << "loop and click switched on";
  // The core is a local that dies at the end of this test, while the song lives on in the fixture
  // until later. Without the detach the song would keep a dangling pointer.
  doc.AttachCore(nullptr);

  struct Record {
    DWORD type;
    DWORD unused;
    LONGLONG punchIn;
    LONGLONG punchOut;
  } record{5, 0, 10, 20};
  // Taken before the refused write, so the test can show that an invalid type such as 5 leaves the
  // stored type untouched.
  const song::RecordSettings before = doc.Player().record;
  EXPECT_EQ(Set(MPPARAM_RECORD_SETTINGS, record), E_FAIL);
  EXPECT_EQ(doc.Player().record.type, before.type);
  // Type 0 is accepted but stored as type 1 with mode 0, and the punch limits 10 and 20 are
  // dropped in favour of the whole song, from 0 to its end tick.
  record = {0, 0, 10, 20};
  ASSERT_EQ(Set(MPPARAM_RECORD_SETTINGS, record), S_OK);
  EXPECT_EQ(doc.Player().record.type, 1u);
  EXPECT_EQ(doc.Player().record.mode, 0u);
  EXPECT_EQ(doc.Player().record.punchIn, 0);
  EXPECT_EQ(doc.Player().record.punchOut, doc.GetSongEndTick());
  // With type 2 the caller's punch limits count: 960 and 1920 are stored and read back unchanged.
  record = {2, 0, 960, 1920};
  ASSERT_EQ(Set(MPPARAM_RECORD_SETTINGS, record), S_OK);
  Record read{};
  ASSERT_EQ(Get(MPPARAM_RECORD_SETTINGS, read), S_OK);
  EXPECT_EQ(read.type, 2u);
  EXPECT_EQ(read.punchIn, 960);
  EXPECT_EQ(read.punchOut, 1920);
}

TEST_F(ParametersTest, KeptValuesTrackValuesAndUndoGroups) {
  // The value is reset to 0 between write and read, so the 40 can come from nowhere but the
  // manager.
  std::int32_t transpose = 40;
  ASSERT_EQ(Set(MPPARAM_TRANSPOSE, transpose), S_OK);
  transpose = 0;
  ASSERT_EQ(Get(MPPARAM_TRANSPOSE, transpose), S_OK);
  EXPECT_EQ(transpose, 40) << "the player's copy, not the song's folded value";
  DWORD setup = 7;
  song::test::MessageLog log;
  // The log must be attached before the write, since the notice goes out during it. It is local to
  // the test, so it is removed again before the test ends.
  doc.AddObserver(&log);
  ASSERT_EQ(Set(MPPARAM_SEND_SETUP, setup), S_OK);
  setup = 0;
  ASSERT_EQ(Get(MPPARAM_SEND_SETUP, setup), S_OK);
  EXPECT_EQ(setup, 7u);
  ASSERT_FALSE(log.messages.empty());
  // Just the last message is compared, because a write may announce other changes before its own.
  EXPECT_EQ(log.messages.back().guidType, MPMSG_SETUP_SENT);

  // The first word is the value and the second the track number. Reading for track 999 still
  // returns S_OK, so a caller can recognise a missing track just by its own preset value
  // surviving.
  DWORD value[2] = {0xABCD, 999};
  ASSERT_EQ(Get(MPPARAM_TRACK_VALUE, value), S_OK);
  EXPECT_EQ(value[0], 0xABCDu) << "a number no track has leaves the value alone";
  value[0] = 1;
  value[1] = 4;
  ASSERT_EQ(Set(MPPARAM_TRACK_VALUE, value), S_OK);
  EXPECT_EQ(log.messages.back().guidType, MPMSG_TRACK_VALUE_CHANGED);
  // Cleared so that the read has to bring back the 1 stored for track 4.
  value[0] = 0;
  ASSERT_EQ(Get(MPPARAM_TRACK_VALUE, value), S_OK);
  EXPECT_EQ(value[0], 1u);
  doc.RemoveObserver(&log);

  // Depths are compared with this starting point, so the test does not depend on how many undo
  // steps the song already has.
  const std::int32_t depth = doc.UndoDepth();
  // The two forms read the operation word in opposite senses: 0 opens with the extended form and
  // closes with the plain one, and 1 does the reverse. Each opening raises the depth by one and
  // the matching close restores it.
  MPUNDOGROUP group{0, L"Group"};
  ASSERT_EQ(Set(MPPARAM_UNDO_GROUP_EX, group), S_OK);
  EXPECT_EQ(doc.UndoDepth(), depth + 1) << "operation 0 opens with the extended form";
  ASSERT_EQ(Set(MPPARAM_UNDO_GROUP, group), S_OK);
  EXPECT_EQ(doc.UndoDepth(), depth) << "and closes with the plain one";
  group.dwOperation = 1;
  ASSERT_EQ(Set(MPPARAM_UNDO_GROUP, group), S_OK);
  EXPECT_EQ(doc.UndoDepth(), depth + 1);
  ASSERT_EQ(Set(MPPARAM_UNDO_GROUP_EX, group), S_OK);
  EXPECT_EQ(doc.UndoDepth(), depth);
}

TEST_F(ParametersTest, ProjectValuesAndMessages) {
  // The record holds the key next to the value, so the same struct serves writing and reading; for
  // a read the caller fills in just the key.
  pluginhost::ParameterRecord record{};
  record.key = com::GuidLiteral("{0F0F0F0F-1111-2222-3333-444444444444}");
  record.value.vt = VT_I4;
  record.value.lVal = 77;
  ASSERT_EQ(Set(MPPARAM_PROJECT_VALUE, record), S_OK);
  ASSERT_EQ(services.notices.size(), 1u);
  // The notice carries the value's own key as its message type, which tells a receiver which
  // project value changed.
  EXPECT_EQ(services.notices[0].guidType, record.key);
  // PostNotify now returns false and leaves the message with the manager. The write itself must
  // still succeed, since the value is stored whether or not anyone hears of it.
  services.postable = false;
  ASSERT_EQ(Set(MPPARAM_PROJECT_VALUE, record), S_OK) << "a notice that cannot be posted is freed";
  pluginhost::ParameterRecord read{};
  read.key = record.key;
  ASSERT_EQ(Get(MPPARAM_PROJECT_VALUE, read), S_OK);
  EXPECT_EQ(read.value.vt, VT_I4);
  EXPECT_EQ(read.value.lVal, 77);
  // Nothing was stored under this key, and that is reported as E_FAIL, unlike the unknown track
  // number above, which is no error.
  read.key = GUID{};
  EXPECT_EQ(Get(MPPARAM_PROJECT_VALUE, read), E_FAIL);

  song::test::MessageLog log;
  doc.AddObserver(&log);
  tagMPMSG message = InitMPMsg();
  message.guidType = MPMSG_STEP_NOTE_CHANGED;
  message.dwValue = 5;
  // The message reaches the song's observers before the call returns, so the log can be checked at
  // once without running a message loop.
  ASSERT_EQ(Set(MPPARAM_POST_MESSAGE, message), S_OK);
  ASSERT_EQ(log.messages.size(), 1u);
  EXPECT_EQ(log.messages[0].dwValue, 5u);
  doc.RemoveObserver(&log);

  // Port id and channel index go in through the first two words, and the 16-byte tone GUID comes
  // back in the remaining four, 24 bytes in all.
  DWORD channel[6] = {1, 3, 0, 0, 0, 0};
  ASSERT_EQ(Get(MPPARAM_PORT_CHANNEL, channel), S_OK);
  GUID tone;
  // Copying the bytes avoids reading the DWORD array through a GUID pointer, which the aliasing
  // rules of C++ do not allow.
  std::memcpy(static_cast<void*>(&tone), &channel[2], sizeof tone);
  EXPECT_EQ(tone, com::GuidLiteral("{AAAAAAAA-2222-3333-4444-555555555555}"));
  // Channel indexes run from 0 to 15, so 16 is the first one outside the range.
  channel[1] = 16;
  EXPECT_EQ(Get(MPPARAM_PORT_CHANNEL, channel), E_FAIL);

  LPOLESTR name = nullptr;
  DWORD version = 0;
  // The name is allocated for the caller, who must release it with TaskFree. It is a required
  // output: the last check shows a null name pointer being refused.
  ASSERT_EQ(params->MPGetHostInfo(&name, &version), S_OK);
  EXPECT_EQ(com::ToUtf8(name), "Tunelark");
  EXPECT_EQ(version, 0x1000Cu);
  player::TaskFree(name);
  EXPECT_EQ(params->MPGetHostInfo(nullptr, &version), E_INVALIDARG);
}

TEST_F(ParametersTest, PlayTempoKeepsItsCompanionWord) {
  // Stands in for real message boxes, so a setter that showed one would be recorded here instead
  // of halting the test. The scope object puts the fake in place for this test.
  sys::FakeMessageBoxService boxes;
  sys::ScopedMessageBoxService scoped(boxes);
  DWORD tempo[2] = {0, 0};
  // A read has to work before anything was written.
  ASSERT_EQ(Get(MPPARAM_PLAY_TEMPO, tempo), S_OK);
  tempo[0] = 120;
  tempo[1] = 9;
  ASSERT_EQ(Set(MPPARAM_PLAY_TEMPO, tempo), S_OK);
  // A separate zeroed array shows that both words return from the manager: the tempo 120 and the 9
  // stored beside it.
  DWORD read[2] = {};
  ASSERT_EQ(Get(MPPARAM_PLAY_TEMPO, read), S_OK);
  EXPECT_EQ(read[0], 120u);
  EXPECT_EQ(read[1], 9u);
  EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(ParametersTest, VirtualPorts) {
  // A null name and an empty GUID ask for a new port. The call then fills in all three outputs,
  // with a default name that the caller has to free.
  DWORD id = 0;
  GUID guid{};
  LPOLESTR name = nullptr;
  ASSERT_EQ(ports->MPGetPortInfo(&id, &guid, &name), S_OK);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(com::ToUtf8(name), "Virtual Port");
  EXPECT_NE(guid, GUID{}) << "a new GUID";
  EXPECT_NE(id, 0u);
  player::TaskFree(name);

  // Found again by its GUID; a name given renames it.
  DWORD again = 0;
  // The name is both input and output here, so it is allocated with the task allocator and
  // whatever pointer remains after the call is freed the same way.
  name = player::TaskStrDup(L"Renamed");
  ASSERT_EQ(ports->MPGetPortInfo(&again, &guid, &name), S_OK);
  EXPECT_EQ(again, id);
  player::TaskFree(name);
  MPPORTLIST list{};
  // The list holds the device's port first and then the virtual one, under its new name and old
  // GUID.
  ASSERT_EQ(ports->MPGetPorts(TRUE, &list), S_OK);
  ASSERT_EQ(list.cPorts, 2u);
  EXPECT_EQ(com::ToUtf8(list.pPorts[0].pszName), "Device");
  EXPECT_EQ(com::ToUtf8(list.pPorts[1].pszName), "Renamed");
  EXPECT_EQ(list.pPorts[1].guidPort, guid);
  // Each name is an allocation of its own, reached through the array, so the names must be freed
  // before the array is.
  for (DWORD i = 0; i < list.cPorts; ++i) player::TaskFree(list.pPorts[i].pszName);
  player::TaskFree(list.pPorts);

  // A real device's port, an id no port has and a port already removed all give the same code, so
  // it does not tell a caller which of these it met.
  EXPECT_EQ(ports->MPRemovePort(1), MPE_NOT_VIRTUAL_PORT) << "the device's port";
  EXPECT_EQ(ports->MPRemovePort(0x12345), MPE_NOT_VIRTUAL_PORT);
  EXPECT_EQ(ports->MPRemovePort(id), S_OK);
  EXPECT_EQ(ports->MPRemovePort(id), MPE_NOT_VIRTUAL_PORT);
  EXPECT_EQ(ports->MPReserved(0), E_NOTIMPL);

  CPluginManager songless;
  com::ComPtr<IMPPorts> none;
  ASSERT_EQ(songless.QueryInterface(IMPPorts::kIid, none.PutVoid()), S_OK);
  // A false count and a bogus pointer show that the call resets both fields. Left alone, they
  // would send a caller's loop through invalid memory.
  list = {7, reinterpret_cast<MPPORTINFO*>(1)};
  EXPECT_EQ(none->MPGetPorts(TRUE, &list), S_OK);
  EXPECT_EQ(list.cPorts, 0u);
  EXPECT_EQ(list.pPorts, nullptr);
  // Without a song the failure is the general E_FAIL, not the code for a port that is not virtual.
  EXPECT_EQ(none->MPRemovePort(1), E_FAIL);
}

TEST(PlayerPortsTest, TheApplicationsPortsAreTheInputPortsThatPlayedEventsName) {
  // Input ids that differ from the output ids: the output map has one port, the input two.
  ParameterServices services;
  std::unique_ptr<song::CMidiPortMap> outputs = DevicePorts();
  song::CMidiPortMap inputs;
  // These ports have no GUID or tones, as the test compares just ids and names.
  for (const char* name : {"Pads In", "Keys In"}) {
    song::MidiPortSettings s;
    s.name = name;
    s.present = s.open = 1;
    inputs.AddPort(std::make_unique<song::CMidiPort>(s));
  }
  // Output and input maps are now distinct, so listing the wrong one would give one port named
  // "Device" instead of these two.
  song::CVelmoDoc doc{&services, outputs.get(), &inputs};
  CPluginManager manager{&doc, 0};
  com::ComPtr<IMPPorts> ports;
  ASSERT_EQ(manager.QueryInterface(IMPPorts::kIid, ports.PutVoid()), S_OK);

  std::vector<std::pair<DWORD, std::string>> expected;
  // The ids are taken from the song's own input map and not written out, so the comparison also
  // covers the order in which the ports are listed.
  for (const auto& [id, port] : doc.MidiInputPorts()->Ports()) expected.emplace_back(id, port->Settings().name);
  MPPORTLIST list{};
  ASSERT_EQ(ports->MPGetPorts(FALSE, &list), S_OK);
  std::vector<std::pair<DWORD, std::string>> listed;
  for (DWORD i = 0; i < list.cPorts; ++i) {
    listed.emplace_back(list.pPorts[i].dwPortID, com::ToUtf8(list.pPorts[i].pszName));
    player::TaskFree(list.pPorts[i].pszName);
  }
  player::TaskFree(list.pPorts);
  // Without this check two empty lists would compare equal and the test would pass with nothing
  // listed.
  ASSERT_EQ(expected.size(), 2u);
  EXPECT_EQ(listed, expected);
}

namespace {

/// The project value under `key` as its flags ("-1" set, "0" clear), empty when missing.
std::vector<VARIANT_BOOL> StoredFlags(CPluginManager& manager, const GUID& key) {
  pluginhost::ParameterRecord read{};
  read.key = key;
  // A missing value and one of another type both give an empty list, which cannot equal the 16 or
  // 32 flags the test expects.
  if (FAILED(manager.ProjectParameters().Lookup(read)) || read.value.vt != (VT_ARRAY | VT_BOOL)) return {};
  void* data = nullptr;
  if (FAILED(SafeArrayAccessData(read.value.parray, &data))) return {};
  // Starting at -1 makes the copy below empty if the bound cannot be read.
  LONG upper = -1;
  SafeArrayGetUBound(read.value.parray, 1, &upper);
  const auto* flags = static_cast<const VARIANT_BOOL*>(data);
  // The upper bound is inclusive, so one is added: 16 flags have the bound 15. The copy must be
  // made before the array's data is released.
  std::vector<VARIANT_BOOL> out(flags, flags + upper + 1);
  SafeArrayUnaccessData(read.value.parray);
  return out;
}

} // namespace

TEST_F(ParametersTest, ATranspositionOfASongWithAudioAnnouncesTheAudioParameters) {
  const GUID followers = com::GuidLiteral("{FA390007-4A88-11D8-A6E0-003031800E36}");
  const GUID userAudio = com::GuidLiteral("{FA39000B-4A88-11D8-A6E0-003031800E36}");
  song::testing::FakeCoreMain core;
  doc.AttachCore(&core);
  // This first transposition changes the value, so the missing notices are due to the song having
  // no audio. It also leaves 3 in place for the repeat further down.
  std::int32_t transpose = 3;
  ASSERT_EQ(Set(MPPARAM_TRANSPOSE, transpose), S_OK);
  EXPECT_TRUE(services.notices.empty()) << "a song without audio announces nothing";

  // Track 1 becomes an audio track with a clip (an index outside the user audio tracks).
  ASSERT_TRUE(doc.BeginUndo("Setup"));
  song::SongTrackInfo info;
  // The track's current info is read first so that just its kind changes when it is written back.
  ASSERT_TRUE(doc.GetTrackInfo(doc.FindTrackPosition(1), info));
  info.kind = song::kTrackKindAudio;
  // The position returned here, and not the one looked up before, is used for inserting the block.
  const song::Position track = doc.SetTrackInfo(doc.FindTrackPosition(1), info, false);
  song::SongBlockInfo blockInfo;
  blockInfo.end = 3840;
  const song::Position block = doc.InsertBlock(track, blockInfo, true, 0);
  // The clip event points to the wave record, which points to this string's characters, so both
  // locals have to stay alive until the event has been inserted.
  std::wstring path = L"/takes/a.wav";
  song::SongWaveRecord wave{path.data(), 0, 20'000'000};
  song::SongEventData clip;
  clip.type = MPWAVE;
  clip.longData = reinterpret_cast<std::uint8_t*>(&wave);
  clip.longSize = sizeof wave;
  ASSERT_NE(doc.InsertEvent(track, block, clip, true, 0), nullptr);
  doc.EndUndo(true);

  // The song now has audio, but the value is still the 3 set at the start, so no notice is posted.
  ASSERT_EQ(Set(MPPARAM_TRANSPOSE, transpose), S_OK);
  EXPECT_TRUE(services.notices.empty()) << "the same transposition again changes nothing";

  transpose = 5;
  ASSERT_EQ(Set(MPPARAM_TRANSPOSE, transpose), S_OK);
  // One notice for each of the two project values, in this order.
  ASSERT_EQ(services.notices.size(), 2u);
  EXPECT_EQ(services.notices[0].guidType, followers);
  EXPECT_EQ(services.notices[1].guidType, userAudio);
  // A transposition other than zero clears the 16 follower flags and sets the 32 user audio flags.
  EXPECT_EQ(StoredFlags(manager, followers), std::vector<VARIANT_BOOL>(16, VARIANT_FALSE));
  EXPECT_EQ(StoredFlags(manager, userAudio), std::vector<VARIANT_BOOL>(32, VARIANT_TRUE));

  // Going back to zero turns both sets of flags around and posts two more notices, four in total.
  transpose = 0;
  ASSERT_EQ(Set(MPPARAM_TRANSPOSE, transpose), S_OK);
  ASSERT_EQ(services.notices.size(), 4u);
  EXPECT_EQ(StoredFlags(manager, followers), std::vector<VARIANT_BOOL>(16, VARIANT_TRUE));
  EXPECT_EQ(StoredFlags(manager, userAudio), std::vector<VARIANT_BOOL>(32, VARIANT_FALSE));
  // Detaches the local core before it is destroyed, as the song outlives it.
  doc.AttachCore(nullptr);
}
