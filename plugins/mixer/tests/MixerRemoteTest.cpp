// Played automation on the units' ports, and the remote control map read from "amixrc.stg"
// files made by an outside tool (gsf createole of libgsf-bin).
#include "plugins/mixer/CRemoteMap.h"
#include "player/tests/FakeEventList.h"
#include "plugins/mixer/tests/MixerFixture.h"

#include "platform/registry/tests/TestHome.h"
#include "player/tests/PlayerEvents.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace mixer;
using namespace mixertest;
using player::testing::FakeEventList;

namespace {

// The channel comes last so that it can default to 0, while ShortPlayerEvent takes it before the
// controller and value.
tagMPEVENT Control(BYTE controller, BYTE value, DWORD channel = 0) {
  return player::testing::ShortPlayerEvent(MPCNTRL_CHNG, 0, channel, controller, value);
}

// Writes the files of a folder tree that gsf turns into a compound file.
class OleTree {
 public:
  explicit OleTree(const std::string& root) : m_root(root) {}
  // The parent folders are made first because ofstream creates none. Each folder becomes a storage
  // and each file a stream, so "LATEST/CH0/11" ends up as stream 11 in storage CH0.
  void File(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const std::filesystem::path full = std::filesystem::path(m_root) / path;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
  }
  /// Runs gsf createole on the tree's top folders; false when gsf is missing or fails.
  bool Create(const std::string& file) const {
    // The cd keeps the names inside the compound file relative, with LATEST as the top storage. It
    // also means that `file` must be an absolute path: gsf resolves it from the tree's root, but
    // the exists check below resolves it from the test's own folder.
    const std::string command = "cd '" + m_root + "' && gsf createole '" + file + "' LATEST >/dev/null 2>&1";
    return std::system(command.c_str()) == 0 && std::filesystem::exists(file);
  }

 private:
  std::string m_root;
};

// One stored assignment: port, enabled, channel, controller.
std::vector<std::uint8_t> Assignment(DWORD port, DWORD enabled, BYTE channel, BYTE controller) {
  // Ten bytes: port and enabled as little-endian 32-bit numbers, then one byte each for channel
  // and controller. Just the low byte of port and enabled is written, so both must stay below 256.
  // Assignment(5, 1, 0, 20) gives 5 0 0 0, 1 0 0 0, 0, 20.
  return {static_cast<std::uint8_t>(port), 0, 0, 0, static_cast<std::uint8_t>(enabled), 0, 0, 0, channel, controller};
}

// A 32-bit id, a one-byte name length and the characters without a terminator, so (5, "Keys")
// gives 5 0 0 0 4 K e y s. Ids and name lengths must fit in one byte.
std::vector<std::uint8_t> MixerRemoteDevice(DWORD id, const std::string& name) {
  std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(id), 0, 0, 0, static_cast<std::uint8_t>(name.size())};
  for (char c : name) bytes.push_back(static_cast<std::uint8_t>(c));
  return bytes;
}

}  // namespace

TEST(UnitAutomation, EachUnitButTheInternalPartnersHasAPort) {
  MixerRig rig(4);
  // MASTER, 4 AUX, 4 BUS, 4 EFF and 4 CH units; internal partners register none.
  EXPECT_EQ(rig.owner.portNames.size(), 17u);
  // AutomationId is the key to both portNames and unitsByPort. Unit indices count from 0 but port
  // names from 1, so CH index 0 is "CH1".
  CMixerUnit* ch = rig.mixer.FindUnit(kUnitCh, 0);
  EXPECT_EQ(rig.owner.portNames[ch->AutomationId()], L"[A]CH1 (Mixer)");
  EXPECT_EQ(rig.owner.portNames[rig.mixer.FindUnit(kUnitMaster, 0)->AutomationId()], L"[A]MASTER (Mixer)");
  EXPECT_EQ(rig.owner.unitsByPort[ch->AutomationId()], ch);
}

TEST(UnitAutomation, PlayedControllersSetTheirParameters) {
  MixerRig rig(4);
  // Both links must be in place before the cases run. They pair CH 0 with CH 1 and AUX 0 with AUX
  // 1, which the mute cases and the CC92 case read through the other partner.
  rig.mixer.SetLink(kUnitCh, 0, true);
  rig.mixer.SetLink(kUnitAux, 0, true);
  CMixerUnit* ch0 = rig.mixer.FindUnit(kUnitCh, 0);
  CMixerUnit* ch1 = rig.mixer.FindUnit(kUnitCh, 1);
  CMixerUnit* ch2 = rig.mixer.FindUnit(kUnitCh, 2);
  CMixerUnit* eff1 = rig.mixer.FindUnit(kUnitEff, 1);
  CMixerUnit* master = rig.mixer.FindUnit(kUnitMaster, 0);
  // The cases share one mixer and run in order, so later rows lean on earlier ones: the unmute
  // undoes the mute before it, and the last row expects the 40 that the first row left on CH 2.
  struct Case {
    const char* what;
    CMixerUnit* unit;
    tagMPEVENT event;
    std::function<int()> read;
    int expected;
  } cases[] = {
      {"CC7 fader", ch2, Control(7, 40), [&] { return ch2->GetFader(); }, 40},
      {"CC83 64 mutes the pair", ch0, Control(83, 64), [&] { return ch1->GetMute(); }, 1},
      {"CC83 63 unmutes the pair", ch0, Control(83, 63), [&] { return ch1->GetMute(); }, 0},
      {"CC8 on a CH unit changes nothing", ch2, Control(8, 10), [&] { return ch2->GetPan(); }, 64},
      {"CC8 balance on the MASTER", master, Control(8, 30), [&] { return master->GetBalance(); }, 30},
      {"CC18 gain of an EFF unit", eff1, Control(18, 77), [&] { return eff1->GetGain(); }, 77},
      {"CC92 to a linked AUX pair", ch2, Control(92, 55, 1), [&] { return ch2->GetSendLevel(kUnitAux, 0); }, 55},
      {"CC91 send index 4 does nothing", ch2, Control(91, 99, 4),
       [&] { return ch2->GetSendLevel(kUnitEff, 3); }, 0},
      {"channel 16 is ignored", ch2, Control(7, 1, 16), [&] { return ch2->GetFader(); }, 40},
  };
  // For sends the event's channel picks the target. CC92 on channel 1 addresses AUX 1 and is read
  // back from its partner AUX 0. CC91 on channel 4 is one past the last EFF index, and reading
  // send 3 shows that it is not clamped to that unit.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.unit->ApplyEvent(c.event);
    EXPECT_EQ(c.read(), c.expected);
  }
}

// A test first writes its streams with m_tree->File, then calls MakeFile, and only then lets
// CRemoteMap::Init read m_file. Streams added after MakeFile would not reach the compound file.
class RemoteMapFile : public ::testing::Test {
 protected:
  void SetUp() override {
    m_tree = std::make_unique<OleTree>(m_home.PathOf("tree"));
    m_file = m_home.PathOf("amixrc.stg");
  }
  bool MakeFile() {
    if (!m_tree->Create(m_file)) return false;
    // With owner read as the sole permission left, Init has to open the file without asking for
    // write access.
    std::filesystem::permissions(m_file, std::filesystem::perms::owner_read);
    return true;
  }
  registry::testing::TestHome m_home;
  std::unique_ptr<OleTree> m_tree;
  std::string m_file;
};

TEST_F(RemoteMapFile, WithoutTheFileNothingIsAssigned) {
  MixerRig rig(4);
  CRemoteMap map;
  // MakeFile was not called, so m_file names nothing and the rows below are the built-in defaults.
  map.Init(rig.mixer, m_file, {});
  const std::vector<CRemoteItem>& row = map.Row(kUnitCh, 1);
  ASSERT_EQ(row.size(), 12u);
  EXPECT_EQ(row[11].controller, 7) << "Volume";
  EXPECT_EQ(row[11].channel, 1) << "the unit index";
  for (const CRemoteItem& item : row) EXPECT_EQ(item.enabled, 0u);
  EXPECT_EQ(map.Row(kUnitAux, 0).size(), 2u);

  com::ComPtr<FakeEventList> list = com::MakeObject<FakeEventList>();
  // The arguments are port, channel, controller and value. Channel 1 and controller 7 match the
  // default Volume item of CH 1, so its zero enabled flag is what must stop the event.
  list->AddControl(0, 1, 7, 20);
  bool changed = false;
  EXPECT_EQ(map.ApplyEvents(list.Get(), changed), S_OK);
  EXPECT_FALSE(changed);
  EXPECT_EQ(list->deletions, 0) << "every control change passes on";
  EXPECT_EQ(map.ApplyEvents(nullptr, changed), E_POINTER);
}

TEST_F(RemoteMapFile, AStoredPortIsRemappedByNameAndOneControllerMovesTwoFaders) {
  m_tree->File("LATEST/DEVICE/0", MixerRemoteDevice(5, "Keys"));
  m_tree->File("LATEST/DEVICE/1", MixerRemoteDevice(6, "Gone"));
  // The folder holds the zero-based unit index and the file name is the item's place in the row:
  // 11 is the fader, 9 the mute. CH0 and CH1 get the same port, channel and controller on purpose,
  // so one event has two targets.
  m_tree->File("LATEST/CH0/11", Assignment(5, 1, 0, 20));
  m_tree->File("LATEST/CH1/11", Assignment(5, 1, 0, 20));
  m_tree->File("LATEST/CH2/9", Assignment(5, 1, 2, 21));  // Mute
  m_tree->File("LATEST/CH3/11", Assignment(6, 1, 0, 22));  // a port that is gone
  m_tree->File("LATEST/CH8/11", Assignment(5, 1, 0, 23));  // a unit the mixer lacks
  if (!MakeFile()) GTEST_SKIP() << "gsf (libgsf-bin) is missing";

  MixerRig rig(4);
  CRemoteMap map;
  // Ports are matched by name, not by id: stored id 5 was "Keys", which is now port 2. Stored id 6
  // was "Gone", which this list lacks, so its item falls back to port 0.
  map.Init(rig.mixer, m_file, {{1, "Other"}, {2, "Keys"}});
  EXPECT_EQ(map.Row(kUnitCh, 0)[11].port, 2u) << "stored port 5 answers to port 2";
  EXPECT_EQ(map.Row(kUnitCh, 3)[11].port, 0u);

  com::ComPtr<FakeEventList> list = com::MakeObject<FakeEventList>();
  list->AddControl(2, 0, 20, 90);
  list->AddControl(2, 2, 21, 64);
  // Controller 23 was stored for CH8 alone, which a mixer of four CH units lacks, so this event
  // has no target and must stay in the list.
  list->AddControl(2, 0, 23, 10);
  list->AddControl(5, 0, 20, 10);  // the stored id is not the port's id now
  bool changed = false;
  ASSERT_EQ(map.ApplyEvents(list.Get(), changed), S_OK);
  EXPECT_TRUE(changed);
  EXPECT_EQ(rig.mixer.FindUnit(kUnitCh, 0)->GetFader(), 90);
  EXPECT_EQ(rig.mixer.FindUnit(kUnitCh, 1)->GetFader(), 90);
  EXPECT_EQ(rig.mixer.FindUnit(kUnitCh, 2)->GetMute(), 1);
  // The first event moves two faders yet counts as one deletion, and the mute event is the second.
  // The flags below confirm that the two events without a target were left for others.
  EXPECT_EQ(list->deletions, 2) << "each acting event is consumed once";
  EXPECT_EQ(list->deleted, (std::vector<bool>{true, true, false, false}));

  list = com::MakeObject<FakeEventList>();
  // 63 is one below the switching point of 64, so the same assignment now unmutes.
  list->AddControl(2, 2, 21, 63);
  ASSERT_EQ(map.ApplyEvents(list.Get(), changed), S_OK);
  EXPECT_EQ(rig.mixer.FindUnit(kUnitCh, 2)->GetMute(), 0);

  map.Clear();
  list = com::MakeObject<FakeEventList>();
  list->AddControl(2, 0, 20, 11);
  // The flag is still true from the earlier calls, so it is reset to show that this call does not
  // raise it.
  changed = false;
  ASSERT_EQ(map.ApplyEvents(list.Get(), changed), S_OK);
  EXPECT_FALSE(changed) << "a cleared map moves nothing";
  EXPECT_EQ(rig.mixer.FindUnit(kUnitCh, 0)->GetFader(), 90);
}

TEST_F(RemoteMapFile, BrokenStreamsKeepTheirDefaults) {
  m_tree->File("LATEST/DEVICE/0", {5, 0, 0, 0, 200, 'K'});  // name length past the end
  m_tree->File("LATEST/CH0/11", {1, 0, 0});                 // 3 of 10 bytes
  // This well-formed stream sits beside the broken one in CH0. It must still load, which shows
  // that a bad stream costs just its own item. Its port 0 needs no device record.
  m_tree->File("LATEST/CH0/10", Assignment(0, 1, 0, 30));   // Pan on port 0
  if (!MakeFile()) GTEST_SKIP() << "gsf (libgsf-bin) is missing";
  MixerRig rig(4);
  CRemoteMap map;
  map.Init(rig.mixer, m_file, {{5, "K"}});
  EXPECT_EQ(map.Row(kUnitCh, 0)[11].enabled, 0u);
  EXPECT_EQ(map.Row(kUnitCh, 0)[11].controller, 7);
  EXPECT_EQ(map.Row(kUnitCh, 0)[10].enabled, 1u);
  EXPECT_EQ(map.Row(kUnitCh, 0)[10].controller, 30);
}
