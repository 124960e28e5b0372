// The tempo and transpose control on the plug-in host's player: the buttons' clamped writes,
// typed values, the repeat of a held arrow, the player's announcements, the transposition
// lock (a fake player that holds it) and the connection's failures.
#include "controls/tempo/CPacedialCtrl.h"
#include "controls/tempo/PacedialIds.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/com/ConnectionPointContainerImpl.h"
#include "platform/com/SinkConnection.h"
#include "pluginhost/CPluginManager.h"
#include "pluginhost/NotifyForwarder.h"
#include "song/CVelmoDoc.h"
#include "song/tests/FakeCoreMain.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace tempo {
namespace {

/// The speed parameter's record.
struct Speed {
  // Passed to the player as raw bytes with its size, so the order and width of the two fields must
  // stay as they are.
  DWORD percent;
  DWORD flags;
};

/// Counts the player's announcements of each kind.
class NoticeCounter final : public com::ComObject<IMPNotificationSink> {
 public:
  HRESULT MPNotify(tagMPMSG* message) override {
    // The counter is a second sink beside the control, so it sees what the player announces
    // whether or not the window reacts.
    if (message->guidType == MPMSG_TRANSPOSE_CHANGED) ++transposeNotices;
    if (message->guidType == MPMSG_PLAY_TEMPO_CHANGED) ++speedNotices;
    return S_OK;
  }
  int transposeNotices = 0;
  int speedNotices = 0;
};

// Joins a real plug-in manager and song to the control and its window. Tests set the starting
// values through the player's parameters, act on the window, and then read the parameters, the
// notice counts or the boxes.
class PacedialOnPlayer : public ::testing::Test {
 protected:
  PacedialOnPlayer() {
    song.AttachCore(&core);
    song.AddObserver(&forwarder);
    EXPECT_EQ(manager.GetUnknown()->QueryInterface(IMPParameters::kIid, params.PutVoid()), S_OK);
    EXPECT_EQ(com::AdviseSink(manager.GetUnknown(), IMPNotificationSink::kIid, counter.Get(), &counterCookie), S_OK);
    DWORD flags = 119;
    // Connecting before the site is set lets the new window fill its boxes from the player instead
    // of from the defaults of a disconnected control.
    EXPECT_EQ(control->MPConnect(manager.GetUnknown(), nullptr, MPMODE_PLAY, 0, &flags), S_OK);
    EXPECT_EQ(flags, 119u);  // the queue flags are left as they are
    site.parent = &page;
    EXPECT_EQ(control->SetSite(&site), S_OK);
    window = static_cast<PacedialWidget*>(control->GetWidget());
    // The page must be visible for its boxes to take the keyboard focus.
    page.show();
  }
  // Undoes the setup in reverse. The window goes first, then the control's connection, then the
  // counter's. The observer is removed by hand because the forwarder is destroyed before the song
  // that would still point to it.
  ~PacedialOnPlayer() override {
    control->SetSite(nullptr);
    control->MPDisconnect();
    com::UnadviseSink(manager.GetUnknown(), IMPNotificationSink::kIid, counterCookie);
    song.RemoveObserver(&forwarder);
  }

  void SetTranspose(LONG value) { ASSERT_EQ(params->MPSetParameter(MPPARAM_TRANSPOSE, 0, sizeof value, &value), S_OK); }
  LONG Transpose() {
    // 99 lies outside the limits, so a failed read cannot pass for a real transposition.
    LONG value = 99;
    params->MPGetParameter(MPPARAM_TRANSPOSE, 0, nullptr, sizeof value, &value);
    return value;
  }
  void SetSpeed(DWORD percent) {
    // The flag word 7 differs from the 0 that the control writes, so a later 0 shows that the
    // control's write took place.
    const Speed speed{percent, 7};
    ASSERT_EQ(params->MPSetParameter(MPPARAM_PLAY_TEMPO, 0, sizeof speed, &speed), S_OK);
  }
  Speed PlayerSpeed() {
    Speed speed{0, 99};
    params->MPGetParameter(MPPARAM_PLAY_TEMPO, 0, nullptr, sizeof speed, &speed);
    return speed;
  }
  /// Lets the window take the announcements posted to it.
  static void Deliver() { QApplication::processEvents(); }
  void Click(unsigned id) { QTest::mouseClick(window->Button(id), Qt::LeftButton); }
  // Selecting everything makes the first key replace the old text: "250" typed over "100%" gives
  // "250" and not a mixture.
  static void Type(CValueEdit* box, const char* keys) {
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QString::fromLatin1(keys));
  }

  // Members are destroyed in reverse order, so this order matters: the clock outlives the page and
  // control whose arrows may hold a timer on it, and the song outlives the manager and forwarder
  // built on it.
  timers::ManualClock clock;  ///< the time of the arrows' timers, which go with the window
  song::testing::FakeCoreMain core;  ///< takes the song's transposition
  song::CVelmoDoc song;
  pluginhost::CPluginManager manager{&song, 0};
  pluginhost::NotifyForwarder forwarder{&manager};
  com::ComPtr<IMPParameters> params;
  com::ComPtr<NoticeCounter> counter = com::MakeObject<NoticeCounter>();
  DWORD counterCookie = 0;
  com::ComPtr<CPacedialCtrl> control = com::MakeObject<CPacedialCtrl>();
  QWidget page;
  pagehost::PageControlSite site;
  PacedialWidget* window = nullptr;
};

TEST_F(PacedialOnPlayer, ButtonsWriteTheirValueHeldWithinTheLimits) {
  struct Case {
    const char* name;
    LONG transpose;
    DWORD speed;
    unsigned button;
    LONG transposeAfter;
    DWORD speedAfter;
  };
  // Each row sets both values, though a button changes at most one. The other must come out as it
  // went in: the transposition reset takes -5 to 0 and keeps speed 85.
  const Case cases[] = {
      {"up at the top", 12, 100, kTransposeUp, 12, 100},
      {"down at the bottom", -12, 100, kTransposeDown, -12, 100},
      {"up", 3, 100, kTransposeUp, 4, 100},
      {"faster at the top", 0, 200, kSpeedUp, 0, 200},
      {"slower at the bottom", 0, 10, kSpeedDown, 0, 10},
      {"slower", 0, 85, kSpeedDown, 0, 84},
      {"transposition reset", -5, 85, kTransposeReset, 0, 85},
      {"speed reset", -5, 85, kSpeedReset, -5, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetTranspose(c.transpose);
    SetSpeed(c.speed);
    // Read after the two setup writes, because those are announced as well. No Deliver is needed
    // before the counts are compared, since the sink is called during the write and only the
    // window's message is posted.
    const int transposeNotices = counter->transposeNotices;
    const int speedNotices = counter->speedNotices;
    const bool speedButton = c.button == kSpeedUp || c.button == kSpeedDown || c.button == kSpeedReset;
    Click(c.button);
    // Exactly one write of the value, even where it does not change.
    EXPECT_EQ(counter->transposeNotices - transposeNotices, speedButton ? 0 : 1);
    EXPECT_EQ(counter->speedNotices - speedNotices, speedButton ? 1 : 0);
    EXPECT_EQ(Transpose(), c.transposeAfter);
    EXPECT_EQ(PlayerSpeed().percent, c.speedAfter);
    if (speedButton) {
      EXPECT_EQ(PlayerSpeed().flags, 0u);  // written with flag word 0
    }
  }
}

// Unlike the counter, the window learns of a change by a posted message, so each check of a box
// needs a Deliver first.
TEST_F(PacedialOnPlayer, BoxesFollowThePlayersAnnouncementsEachItsOwn) {
  SetTranspose(-5);
  SetSpeed(85);
  Deliver();
  EXPECT_EQ(window->TransposeBox()->text().toStdString(), "-5");
  EXPECT_EQ(window->SpeedBox()->text().toStdString(), "85%");

  // A transposition notice refills only its own box.
  window->SpeedBox()->setText(QStringLiteral("typed"));
  // The word put into the speed box stands for unfinished typing: had this notice refilled both
  // boxes, it would have been replaced by "85%".
  SetTranspose(7);
  Deliver();
  EXPECT_EQ(window->TransposeBox()->text().toStdString(), "+7");
  EXPECT_EQ(window->SpeedBox()->text().toStdString(), "typed");
  SetTranspose(0);
  Deliver();
  EXPECT_EQ(window->TransposeBox()->text().toStdString(), "0");
}

TEST_F(PacedialOnPlayer, TypedValuesAreHeldWithinTheLimitsWhenCommitted) {
  struct Case {
    bool speedBox;
    const char* keys;
    LONG transpose;
    DWORD speed;
  };
  // Enter commits the first three rows and Tab the last. 250 is cut to 200, 5 raised to 10 and -20
  // raised to -12, while "+4" is read as 4.
  const Case cases[] = {{true, "250\r", 0, 200}, {true, "5\r", 0, 10}, {false, "-20\r", -12, 100}, {false, "+4\t", 4, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    // Both values are set again for each row, so the one whose box is not typed in also shows that
    // a commit writes nothing else.
    SetTranspose(0);
    SetSpeed(100);
    Type(c.speedBox ? window->SpeedBox() : window->TransposeBox(), c.keys);
    EXPECT_EQ(Transpose(), c.transpose);
    EXPECT_EQ(PlayerSpeed().percent, c.speed);
  }
}

TEST_F(PacedialOnPlayer, LettersAreRefusedAndNothingIsWritten) {
  SetSpeed(100);
  // Brings the box to "100%" before the letters are typed; without it the later text check would
  // depend on what the window showed at its creation.
  Deliver();
  const int speedNotices = counter->speedNotices;
  window->SpeedBox()->setFocus();
  QTest::keyClicks(window->SpeedBox(), QStringLiteral("abc"));
  EXPECT_EQ(window->SpeedBox()->text().toStdString(), "100%");
  EXPECT_FALSE(window->SpeedBox()->Editing());
  EXPECT_EQ(counter->speedNotices, speedNotices);
}

TEST_F(PacedialOnPlayer, EscapeRestoresTheSavedTextAndCommitsIt) {
  SetSpeed(85);
  Deliver();
  const int speedNotices = counter->speedNotices;
  Type(window->SpeedBox(), "15");
  // Typed text stands as it is during the edit; the percent sign belongs to the formatted value.
  EXPECT_EQ(window->SpeedBox()->text().toStdString(), "15");
  QTest::keyClick(window->SpeedBox(), Qt::Key_Escape);
  EXPECT_EQ(window->SpeedBox()->text().toStdString(), "85%");
  // Escape also ends in a commit, so there is one more write although the value stays 85. The
  // typed 15 never reaches the player.
  EXPECT_EQ(counter->speedNotices, speedNotices + 1);
  EXPECT_EQ(PlayerSpeed().percent, 85u);
}

TEST_F(PacedialOnPlayer, AnArrowHeldForASecondWritesAboutTwentyThreeSteps) {
  auto* up = static_cast<CAutoRepeatButton*>(window->Button(kSpeedUp));
  // Replaces the button's timer by one driven by the test's clock, so the number of ticks does not
  // depend on how fast the machine runs.
  up->UseTimer(std::make_unique<timers::ManualTimer>(clock));
  SetSpeed(100);
  const int speedNotices = counter->speedNotices;
  QTest::mousePress(up, Qt::LeftButton);
  clock.Advance(1000);
  QTest::mouseRelease(up, Qt::LeftButton);
  EXPECT_FALSE(up->Repeating());
  // 33 ticks of 30 ms, the first eleven quiet: 22 repeats and the release's click.
  EXPECT_EQ(counter->speedNotices - speedNotices, 23);
  // Every step reads the player afresh, so 23 writes add up to 100 + 23 without any announcement
  // being delivered to the window in between.
  EXPECT_EQ(PlayerSpeed().percent, 123u);
}

TEST_F(PacedialOnPlayer, ADisconnectedControlWritesNothingAndShowsTheDefaults) {
  control->MPDisconnect();
  EXPECT_FALSE(control->SetTranspose(3));
  EXPECT_FALSE(control->SetPlaySpeed(90));
  // Starts at a value other than 0, which shows that the flag is written even when there is no
  // player to ask.
  DWORD flag = 5;
  EXPECT_EQ(control->GetPlaySpeed(&flag), 100);
  EXPECT_EQ(flag, 0u);
  EXPECT_EQ(control->GetTranspose(), 0);
  // A notice after the disconnect does not reach the window.
  SetTranspose(9);
  Deliver();
  // The player itself does take the 9, so only the cut connection can keep "+9" out of the box.
  EXPECT_NE(window->TransposeBox()->text().toStdString(), "+9");
}

/// A player that holds the transposition lock and records the writes it is asked for; it can
/// also refuse to offer its ports.
class LockedPlayer final : public com::ComObject<com::ConnectionPointContainerImpl, IMPParameters, IMPPorts> {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    // Hides the ports alone; the other interfaces are still found, which singles out the missing
    // ports as the reason for a failed connection.
    if (!offerPorts && iid == IMPPorts::kIid) {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    return ComObject::QueryInterface(iid, object);
  }
  HRESULT MPGetHostInfo(LPOLESTR*, DWORD*) override { return E_NOTIMPL; }
  HRESULT MPGetSongName(LPOLESTR*, LPOLESTR*) override { return E_NOTIMPL; }
  HRESULT MPGetParameter(REFGUID param, LONGLONG, LONGLONG*, DWORD size, void* value) override {
    // The one parameter answered is the lock, as a 4-byte 1. All others fail, so the control
    // cannot read a speed or transposition from this player.
    if (param != MPPARAM_UNANSWERED_3 || size != 4) return E_INVALIDARG;
    *static_cast<DWORD*>(value) = 1;
    return S_OK;
  }
  HRESULT MPSetParameter(REFGUID param, LONGLONG, DWORD, const void*) override {
    // Records which parameter was written, not its value, and accepts every write; a refusal seen
    // by a test therefore comes from the control.
    writes.push_back(param);
    return S_OK;
  }
  HRESULT MPGetPorts(BOOL, MPPORTLIST*) override { return E_NOTIMPL; }
  HRESULT MPGetPortInfo(DWORD*, GUID*, LPOLESTR*) override { return E_NOTIMPL; }
  HRESULT MPRemovePort(DWORD) override { return E_NOTIMPL; }
  HRESULT MPReserved(DWORD) override { return E_NOTIMPL; }

  std::vector<GUID> writes;
  bool offerPorts = true;
  // Gives the control a point at which to advise its notification sink, without which connecting
  // could not succeed.
  com::ConnectionPoint<IMPNotificationSink> notices{*this};
};

TEST(Pacedial, ALockedTranspositionIsNotWritten) {
  com::ComPtr<LockedPlayer> player = com::MakeObject<LockedPlayer>();
  com::ComPtr<CPacedialCtrl> control = com::MakeObject<CPacedialCtrl>();
  // The player inherits IUnknown by several interfaces, so the cast names one of them to make the
  // conversion unambiguous.
  ASSERT_EQ(control->MPConnect(static_cast<IMPParameters*>(player.Get()), nullptr, MPMODE_PLAY, 0, nullptr), S_OK);
  EXPECT_FALSE(control->SetTranspose(5));
  EXPECT_TRUE(control->SetPlaySpeed(90));
  // Two writes were asked for and one arrived: the lock stops the transposition but leaves the
  // speed alone.
  ASSERT_EQ(player->writes.size(), 1u);
  EXPECT_EQ(player->writes[0], MPPARAM_PLAY_TEMPO);
  control->MPDisconnect();
}

TEST(Pacedial, AConnectionThatCannotBeMadeLeavesTheControlDisconnected) {
  com::ComPtr<LockedPlayer> player = com::MakeObject<LockedPlayer>();
  com::ComPtr<CPacedialCtrl> control = com::MakeObject<CPacedialCtrl>();
  IUnknown* unknown = static_cast<IMPParameters*>(player.Get());
  // The player still offers everything here, so the mode is the only cause of this failure; the
  // next attempt has the right mode but no ports.
  EXPECT_EQ(control->MPConnect(unknown, nullptr, MPMODE_INPUT, 0, nullptr), E_FAIL);
  player->offerPorts = false;
  EXPECT_EQ(control->MPConnect(unknown, nullptr, MPMODE_PLAY, 0, nullptr), E_FAIL);
  EXPECT_FALSE(control->Connected());
  // Nothing was left advised and no reference was kept.
  player->offerPorts = true;
  ASSERT_EQ(control->MPConnect(unknown, nullptr, MPMODE_PLAY, 0, nullptr), S_OK);
  control->MPDisconnect();
  player->AddRef();
  // Release returns the references that remain. The added one is gone again, so 1 is the test's
  // own pointer; a reference kept by either failed attempt or by the disconnect would make it
  // larger.
  EXPECT_EQ(player->Release(), 1u);
}

TEST(Pacedial, AnswersTheConnectionAndSafetyQuestions) {
  com::ComPtr<CPacedialCtrl> control = com::MakeObject<CPacedialCtrl>();
  com::ComPtr<ITransport> transport;
  ASSERT_EQ(control->QueryInterface(ITransport::kIid, transport.PutVoid()), S_OK);
  EXPECT_EQ(transport->Connect(nullptr), S_OK);
  com::ComPtr<IObjectSafety> safety;
  ASSERT_EQ(control->QueryInterface(IObjectSafety::kIid, safety.PutVoid()), S_OK);
  DWORD supported = 0, enabled = 0;
  EXPECT_EQ(safety->GetInterfaceSafetyOptions(IID_IUnknown, &supported, &enabled), S_OK);
  EXPECT_EQ(supported, INTERFACESAFE_FOR_UNTRUSTED_CALLER | INTERFACESAFE_FOR_UNTRUSTED_DATA);
  EXPECT_EQ(enabled, supported);
  EXPECT_EQ(control->SetSite(nullptr), S_OK);
  // No parent is given, so there is nothing to create the window in, and the site is refused. A
  // null site, by contrast, is accepted even when none was set before.
  pagehost::PageControlSite orphan;
  EXPECT_EQ(control->SetSite(&orphan), E_INVALIDARG);
}

} // namespace
} // namespace tempo
