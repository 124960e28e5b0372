// The session: connecting to a player (with and without the host's interfaces and the device
// database), the mixer interface driven as the host's audio engine drives it, the device
// ports' availability and the host's input notices.
#include "plugins/mixer/MixerSession.h"
#include "plugins/mixer/tests/FakeHost.h"
#include "plugins/mixer/tests/MixerFixture.h"

#include "platform/com/ClassFactory.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/TaskMemory.h"
#include "platform/registry/Profile.h"
#include "platform/registry/Registry.h"
#include "platform/registry/tests/TestHome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

using namespace mixer;
using namespace mixertest;

namespace {

// Keeps the session's calls in order, so that tests can look at the latest one with back(). The
// session is handed a plain pointer to it, so the recorder has to outlive the session.
class RecordingViews final : public MixerViewSink {
 public:
  std::vector<std::pair<int, int>> posts;
  std::vector<std::string> messages;
  void PostUpdate(int code, int index) override { posts.emplace_back(code, index); }
  void ShowMessage(const char* text) override { messages.emplace_back(text); }
};

// The host's format record: mask 31, rate, block size, 8 inputs, 8 outputs, 2 sources.
constexpr DWORD kMixerSessionHostFormat[11] = {31, kRate, 0, kFrames, 0, 8, 0, 8, 0, 2, 0};

// The member order matters. Members are built in the order declared, so host exists before player
// is made from it, and views before session takes its address. Destruction runs backwards, so the
// session goes first while the host, player and registration it uses are still there.
struct SessionRig {
  SessionRig() : player(com::MakeObject<FakePlayer>(host.Get())) {}
  registry::testing::TestHome home;
  EngineClassRegistration registration;
  com::ComPtr<FakeMixerHost> host = com::MakeObject<FakeMixerHost>();
  com::ComPtr<FakePlayer> player;
  RecordingViews views;
  MixerSession session{&views, "/tmp/"};

  // The unit count is set before the session connects, and the format goes in before Activate. A
  // failed ASSERT here leaves Start but not the calling test.
  void Start(DWORD chUnits = 8) {
    session.Parameters().inputUnitCount = chUnits;
    ASSERT_EQ(session.ConnectServices(player->Unknown()), S_OK);
    ASSERT_EQ(session.SetFormat(kMixerSessionHostFormat), S_OK);
    ASSERT_EQ(session.Activate(), S_OK);
  }
  /// Gives CH 0 device input 0 and switches it on, as the host's input set-up does.
  void OpenInput0(DWORD notify = 0) {
    const DWORD input0[2] = {0, 1};
    const DWORD on[2] = {1, 0};
    ASSERT_EQ(session.SetInputState(0, kInputAssign, input0), S_OK);
    // The notify flag is combined with the switch code and travels in the same call, so a test can
    // ask for the host notice without a second request.
    ASSERT_EQ(session.SetInputState(0, kInputSwitch | notify, on), S_OK);
  }
};

}  // namespace

TEST(MixerSession, ConnectNeedsTheHostsDeviceAndMixerInterfaces) {
  registry::testing::TestHome home;
  EngineClassRegistration registration;
  MixerSession session(nullptr, "/tmp/");
  // A player without a mixer host must be refused, and so must the bare host passed in place of
  // the player further down. The session needs both sets of interfaces from one object.
  com::ComPtr<FakePlayer> noMixerHost = com::MakeObject<FakePlayer>(nullptr);
  EXPECT_EQ(session.ConnectServices(noMixerHost->Unknown()), E_FAIL);
  com::ComPtr<FakeMixerHost> host = com::MakeObject<FakeMixerHost>();
  EXPECT_EQ(session.ConnectServices(host.Get()), E_FAIL) << "no IHostDevices";
  com::ComPtr<FakePlayer> player = com::MakeObject<FakePlayer>(host.Get());
  EXPECT_EQ(session.ConnectServices(player->Unknown()), S_OK) << "no database is no failure";
  EXPECT_EQ(session.DeviceDatabase(), nullptr);
  // There is no ReleaseServices between the two connects, so ConnectServices itself has to cope
  // with what the first one left.
  EXPECT_EQ(session.ConnectServices(player->Unknown()), S_OK) << "a second connect starts clean";
}

TEST(MixerSession, OpensTheRegisteredDatabaseManagerAndTerminatesIt) {
  SessionRig rig;
  DWORD cookie = 0;
  // Registering the class object lets COM create the fake by its CLSID without a library on disk.
  // The cookie is needed to revoke it at the end, or the class would stay registered for later
  // tests.
  ASSERT_EQ(CoRegisterClassObject(kFakeDatabaseClsid, com::MakeClassFactory<FakeDeviceDatabase>().Get(),
                                  CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie),
            S_OK);
  // The last part of the key is the CLSID, which is how the session learns which database class to
  // create.
  registry::WriteString(HKEY_LOCAL_MACHINE,
                        "Software\\Corvane\\Zolm\\DatabaseManager\\" + com::GuidToString(kFakeDatabaseClsid),
                        "", "Rigbook");
  // The counters are shared by the whole test program, so they are zeroed just before the connect
  // that is measured.
  FakeDatabaseCalls() = {};
  ASSERT_EQ(rig.session.ConnectServices(rig.player->Unknown()), S_OK);
  EXPECT_NE(rig.session.DeviceDatabase(), nullptr);
  EXPECT_TRUE(rig.session.OwnsDatabase());
  EXPECT_EQ(FakeDatabaseCalls().initialized, 1);
  EXPECT_EQ(FakeDatabaseCalls().site, rig.player->Unknown());
  rig.session.ReleaseServices();
  // The session created the manager and so owns it, which is why releasing the services must also
  // terminate it, exactly once.
  EXPECT_EQ(FakeDatabaseCalls().terminated, 1);
  CoRevokeClassObject(cookie);
}

TEST(MixerSession, DescribesItselfAsTheHostExpects) {
  SessionRig rig;
  rig.Start(8);
  DWORD version[3] = {};
  ASSERT_EQ(rig.session.GetVersion(version), S_OK);
  EXPECT_EQ(version[0], 0x01000000u);
  EXPECT_EQ(version[1], 0xFFFFFFFFu);
  AudioMixerInfo info{};
  ASSERT_EQ(rig.session.GetInfo(&info), S_OK);
  EXPECT_EQ(info.kind, 1u);
  EXPECT_EQ(std::wstring(info.name), L"Mixer");
  EXPECT_EQ(info.format, 3u);
  EXPECT_EQ(info.inputCount, 8u);
  // GetInfo hands over a name in COM task memory that the caller must free. The check above copied
  // it into a wstring first.
  CoTaskMemFree(info.name);
}

TEST(MixerSession, ChannelInputReachesOutputsZeroAndOne) {
  SessionRig rig;
  rig.Start();
  rig.OpenInput0(kInputNotifyHost);
  // Switching the input on with the notify flag reaches two listeners: the host gets type 2 with
  // index -1, and the views get the CH kind with index -1.
  EXPECT_EQ(rig.host->inputNotices.back(), (std::pair<DWORD, LONG>{2, -1}));
  EXPECT_EQ(rig.views.posts.back(), (std::pair<int, int>{kUnitCh, -1}));

  HostBlock block(0);
  for (int i = 0; i < kFrames; ++i) block.buffers.inputs[0][i] = 0.5f * std::sin(0.2f * i);
  for (int n = 0; n < 10; ++n) ASSERT_EQ(rig.session.Process(&block.record), S_OK);
  double left = 0, right = 0, rest = 0;
  for (int i = 0; i < kFrames; ++i) {
    // Absolute values are summed because the positive and negative halves of the sine would
    // otherwise nearly cancel out.
    left += std::fabs(block.buffers.outputs[0][i]);
    right += std::fabs(block.buffers.outputs[1][i]);
    for (int o = 2; o < 8; ++o) rest += std::fabs(block.buffers.outputs[o][i]);
  }
  EXPECT_GT(left, 1.0);
  EXPECT_NEAR(left, right, 1e-4) << "centre pan";
  // An exact zero is right here: nothing may be mixed into outputs 2 to 7, so there is no rounding
  // to allow for.
  EXPECT_EQ(rest, 0.0);
}

TEST(MixerSession, ABlockSkippedWhileTheUiHoldsTheMixerRecordsSilence) {
  SessionRig rig;
  rig.Start();
  rig.OpenInput0();
  HostBlock block(0);
  std::vector<float> recordLeft(kFrames), recordRight(kFrames);
  block.record.recordLeft = recordLeft.data();
  block.record.recordRight = recordRight.data();
  for (int i = 0; i < kFrames; ++i) block.buffers.inputs[0][i] = 0.5f;
  for (int n = 0; n < 10; ++n) ASSERT_EQ(rig.session.Process(&block.record), S_OK);
  // This proves that the buffer holds sound before the skipped block. Without it, the zeros
  // checked later could simply be the vector's initial contents.
  ASSERT_GT(recordLeft[kFrames - 1], 0.1f) << "the recording's copy of a played block";

  // The host's audio thread meets the controller's lock held by the UI thread.
  HRESULT skipped = S_OK;
  {
    // The join sits inside the lock's scope, so Process has to finish while the lock is still
    // held. If it waited for the lock instead of skipping the block, the test would hang here.
    auto held = rig.session.Mixer()->HoldLock();
    std::thread audio([&] { skipped = rig.session.Process(&block.record); });
    audio.join();
  }
  // S_FALSE counts as success for the SUCCEEDED macro, so a caller must compare the value itself
  // to notice a skipped block.
  EXPECT_EQ(skipped, S_FALSE);
  for (int i = 0; i < kFrames; ++i) {
    ASSERT_EQ(block.buffers.outputs[0][i], 0.0f) << i;
    ASSERT_EQ(recordLeft[i], 0.0f) << i;
    ASSERT_EQ(recordRight[i], 0.0f) << i;
  }
}

TEST(MixerSession, AnUnavailableOutputMovesTheMaster) {
  SessionRig rig;
  rig.Start();
  CMixerUnit* master = rig.session.Mixer()->FindUnit(kUnitMaster, 0);
  ASSERT_EQ(master->GetOutput(), 0);
  rig.host->outputAvailable[0] = rig.host->outputAvailable[1] = rig.host->outputAvailable[2] = 0;
  // The two calls must come in this order: the first reads the host's new availability into the
  // port set, and the second moves units according to that set.
  rig.session.RefreshPortSet(kOutputSide);
  rig.session.ApplyPortAvailability();
  // Outputs 0 to 2 are off, so the lowest available one is 3. Rounding down to the start of its
  // stereo pair gives 2, even though output 2 itself is unavailable.
  EXPECT_EQ(master->GetOutput(), 2) << "the lowest available output rounded down to even";
}

TEST(MixerSession, InputNoticesIncludeThePairPartner) {
  SessionRig rig;
  rig.Start();
  // Pairs start at even indices, so 4 brings 5 and 5 brings 4, with the named unit told first.
  // Index -1 has no partner and is passed on alone.
  struct Case { LONG index; std::vector<LONG> told; } cases[] = {{4, {4, 5}}, {5, {5, 4}}, {-1, {-1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    // Notices from Start and from the previous case would otherwise be counted in this one.
    rig.host->inputNotices.clear();
    rig.session.NotifyHostInputChanged(c.index);
    std::vector<LONG> told;
    for (auto [type, index] : rig.host->inputNotices) {
      EXPECT_EQ(type, 2u);
      told.push_back(index);
    }
    EXPECT_EQ(told, c.told);
  }
}

TEST(MixerSession, MeterKindsRunOnlyWithTheLevelMeterOption) {
  SessionRig rig;
  rig.Start();
  rig.session.SetMeterKind(kUnitCh, true);
  rig.session.SetMeterKind(kUnitCh, false);
  EXPECT_EQ(rig.session.MeterKindMask(), 0);
  // Kinds are bits, so one call can switch several of them at once.
  rig.session.SetMeterKind(kUnitCh | kUnitMaster, true);
  BOOL on = FALSE;
  rig.session.Mixer()->FindUnit(kUnitCh, 0)->Bus()->GetMetering(&on);
  EXPECT_TRUE(on);
  rig.session.Options().levelMeter = 0;
  // Setting the option is just a write to a field. ApplyMeters carries it to the buses.
  rig.session.ApplyMeters();
  rig.session.Mixer()->FindUnit(kUnitCh, 0)->Bus()->GetMetering(&on);
  EXPECT_FALSE(on) << "with the option off no kind is metered";
  // The option gates the metering without forgetting the request: the mask still names both kinds
  // after the buses went off.
  EXPECT_EQ(rig.session.MeterKindMask(), kUnitCh | kUnitMaster);
}

TEST(MixerSession, HostProcessingBeforeConnectingIsRefused) {
  MixerSession session(nullptr, "/tmp/");
  HostBlock block(0);
  // Activate answers S_FALSE, a success code, while the other calls return an error before a
  // connection exists.
  EXPECT_EQ(session.Activate(), S_FALSE);
  EXPECT_EQ(session.SetFormat(kMixerSessionHostFormat), E_NOTIMPL);
  EXPECT_EQ(session.Process(&block.record), E_NOTIMPL);
  EXPECT_EQ(session.StopEngine(), E_NOTIMPL);
}

TEST(MixerSession, PortSetsAnswerByNameAndIndexWithinTheirLists) {
  SessionRig rig;
  rig.Start();
  const MixerPortSets& ports = rig.session.Ports();
  EXPECT_EQ(ports.Side(kOutputSide).available.size(), 8u) << "as many entries as the format's outputs";
  // The format has eight inputs, so index 7 is the last valid one and 8 is already past the end.
  EXPECT_EQ(ports.FindPortByName(kInputSide, "Fake In 1", 7), 7);
  EXPECT_EQ(ports.FindPortByName(kInputSide, "Fake In 1", 8), -1);
  EXPECT_EQ(ports.FindPortByName(kInputSide, "fake in 1", 1), -1) << "names compare byte for byte";
  std::string name = "kept?";
  EXPECT_EQ(ports.GetPortName(kOutputSide, 3, name), 3);
  EXPECT_EQ(name, "Fake Out 1");
  // The name still holds "Fake Out 1" from the call before, so finding it empty shows that a
  // failed lookup clears it.
  EXPECT_EQ(ports.GetPortName(kOutputSide, -1, name), -1);
  EXPECT_EQ(name, "");
}

TEST(MixerSession, ReadsTheAudioMixSetupProfile) {
  registry::testing::TestHome home;
  registry::Profile profile;
  profile.WriteProfileInt("AudioMix Setup", "LevelMeter", 5);
  profile.WriteProfileInt("AudioMix Setup", "PairOp", 1);
  // The options are read when a session is constructed. The profile must therefore be written
  // first, and a second session is needed to see the later change.
  MixerSession on(nullptr, "/tmp/");
  EXPECT_EQ(on.Options().levelMeter, 1) << "any positive value reads as 1";
  EXPECT_EQ(on.Options().pairOp, 1);
  // This entry was not written to the profile, so 10 is the default.
  EXPECT_EQ(on.Options().prmInsIntvl, 10);
  profile.WriteProfileInt("AudioMix Setup", "LevelMeter", 0);
  MixerSession off(nullptr, "/tmp/");
  EXPECT_EQ(off.Options().levelMeter, 0);
}
