// The player connection of CExtDoc against a fake player: what it keeps, what it gives back,
// and how the document's lifetime follows the host's references only.
#include "platform/com/TaskMemory.h"
#include "pluginsdk/CExtDoc.h"
#include "pluginsdk/tests/FakePlayer.h"

#include <gtest/gtest.h>

#include <thread>

namespace pluginsdktest {

namespace {

constexpr CLSID kPageClass = com::GuidLiteral("{3C1F7A20-6B52-4E0D-9C41-2A7E5D6B8F10}");

/// A plug-in document that counts its disconnections and tells when it goes.
class TestDoc final : public pluginsdk::CExtDoc {
 public:
  // The flag belongs to the caller and is written by the destructor, so it must outlive the last
  // reference to the document.
  explicit TestDoc(bool* destroyed) : CExtDoc(kPageClass), m_destroyed(destroyed) {}
  ~TestDoc() override { *m_destroyed = true; }
  // Counts every call that comes through the virtual slot, whether the host makes it or a failing
  // MPConnect does, then lets the base class do the real release work.
  HRESULT MPDisconnect() override {
    ++disconnects;
    return CExtDoc::MPDisconnect();
  }
  int disconnects = 0;

 private:
  bool* m_destroyed;
};

// A document with a player and an output of its own, not yet connected. Members go in reverse
// order of declaration: the document's references are dropped while player and output still stand,
// and `destroyed` goes last because the document's destructor writes to it. A test may therefore
// end while still connected.
struct Connection {
  bool destroyed = false;
  com::ComPtr<FakePlayer> player = com::MakeObject<FakePlayer>();
  com::ComPtr<FakeOutput> output = com::MakeObject<FakeOutput>();
  com::ComPtr<TestDoc> doc = com::MakeObject<TestDoc>(&destroyed);
  com::ComPtr<IMPInitialise> init;

  Connection() { EXPECT_EQ(doc.As(init), S_OK); }
  HRESULT Connect(_MPINITIALISE_MODE mode = MPMODE_PLAY) {
    // An arbitrary value, so that a write by MPConnect would show; the check below runs on refused
    // and accepted connections alike.
    DWORD queueFlags = 0x55;
    const HRESULT hr = init->MPConnect(player->Unknown(), output.Get(), mode, 0, &queueFlags);
    EXPECT_EQ(queueFlags, 0x55u) << "the queue flags are neither read nor written";
    return hr;
  }
};

} // namespace

TEST(CExtDoc, RefusesEveryModeButPlayHoldingNothing) {
  const struct {
    _MPINITIALISE_MODE mode;
    HRESULT result;
  } cases[] = {{MPMODE_INPUT, E_FAIL}, {MPMODE_OFFLINE, E_FAIL}, {MPMODE_PLAY, S_OK}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    // Each row gets a fresh connection, so the counts read next belong to a document that has
    // never been connected.
    Connection f;
    const ULONG playerRefs = Refs(f.player.Get());
    const ULONG outputRefs = Refs(f.output.Get());
    EXPECT_EQ(f.Connect(c.mode), c.result);
    EXPECT_EQ(f.doc->IsConnected(), c.result == S_OK);
    if (FAILED(c.result)) {
      EXPECT_EQ(Refs(f.player.Get()), playerRefs);
      EXPECT_EQ(Refs(f.output.Get()), outputRefs);
      // A refused mode ends before anything is acquired, so no disconnection runs. A connection
      // that fails later, as in the next test, runs exactly one.
      EXPECT_EQ(f.doc->disconnects, 0);
    } else {
      // One advise on each of the two connection points; a second one would deliver every
      // notification or time twice.
      EXPECT_EQ(f.player->NotifySinks(), 1u);
      EXPECT_EQ(f.player->TimeSinks(), 1u);
      EXPECT_NE(f.doc->GetSongData(), nullptr);
      EXPECT_NE(f.doc->GetParameters(), nullptr);
      EXPECT_NE(f.doc->GetTimeConvert(), nullptr);
      EXPECT_NE(f.doc->GetPorts(), nullptr);
      EXPECT_EQ(f.doc->GetAsyncOutput(), f.output.Get());
    }
  }
}

TEST(CExtDoc, AFailedConnectionGivesBackEveryReference) {
  // Each row refuses one thing the connection needs; the refusals late in the order come
  // after interfaces were queried and sinks advised.
  const IID refusals[] = {IMPSongData::kIid, IMPTimeConvert::kIid, IMPPorts::kIid,
                          IID_IConnectionPointContainer, IMPNotificationSink::kIid,
                          IMPTimeSink::kIid};
  for (const IID& refused : refusals) {
    SCOPED_TRACE(com::GuidToString(refused));
    Connection f;
    // From here the player denies this one interface, so MPConnect stops at a different depth in
    // each row while the expectations stay the same.
    f.player->refused.push_back(refused);
    const ULONG playerRefs = Refs(f.player.Get());
    const ULONG outputRefs = Refs(f.output.Get());
    const ULONG docRefs = Refs(f.doc.Get());
    EXPECT_EQ(f.Connect(), E_FAIL);
    EXPECT_EQ(f.doc->disconnects, 1) << "the disconnection runs through its virtual slot";
    EXPECT_FALSE(f.doc->IsConnected());
    EXPECT_EQ(f.doc->GetSongData(), nullptr);
    EXPECT_EQ(f.doc->GetPorts(), nullptr);
    EXPECT_EQ(Refs(f.player.Get()), playerRefs);
    EXPECT_EQ(Refs(f.output.Get()), outputRefs);
    // This count alone would not reveal a sink left behind, because an advise adds no counted
    // reference to the document. The two sink counts below cover that case.
    EXPECT_EQ(Refs(f.doc.Get()), docRefs);
    EXPECT_EQ(f.player->NotifySinks(), 0u);
    EXPECT_EQ(f.player->TimeSinks(), 0u);
    // The document stays usable for a later connection.
    f.player->refused.clear();
    EXPECT_EQ(f.Connect(), S_OK);
    EXPECT_EQ(f.init->MPDisconnect(), S_OK);
  }
}

TEST(CExtDoc, DisconnectsTwiceReleasingOnce) {
  Connection f;
  const ULONG playerRefs = Refs(f.player.Get());
  const ULONG outputRefs = Refs(f.output.Get());
  ASSERT_EQ(f.Connect(), S_OK);
  // Shows that the connection really holds the player; without this the equal counts after the
  // disconnection would prove nothing.
  EXPECT_GT(Refs(f.player.Get()), playerRefs);
  EXPECT_EQ(f.init->MPDisconnect(), S_OK);
  EXPECT_EQ(Refs(f.player.Get()), playerRefs);
  EXPECT_EQ(Refs(f.output.Get()), outputRefs);
  EXPECT_EQ(f.player->NotifySinks(), 0u);
  EXPECT_EQ(f.player->TimeSinks(), 0u);
  // Disconnecting an unconnected document succeeds and changes nothing. Releasing the same
  // pointers again would take the counts below the values read at the start.
  EXPECT_EQ(f.init->MPDisconnect(), S_OK);
  EXPECT_EQ(Refs(f.player.Get()), playerRefs);
  EXPECT_EQ(Refs(f.output.Get()), outputRefs);
}

TEST(CExtDoc, ASecondConnectionIsRefusedAndTheFirstStays) {
  Connection f;
  ASSERT_EQ(f.Connect(), S_OK);
  const ULONG playerRefs = Refs(f.player.Get());
  com::ComPtr<FakePlayer> other = com::MakeObject<FakePlayer>();
  DWORD queueFlags = 0;
  // The refusal is due to the existing connection and not to the null output, since other tests
  // connect with a null output and get S_OK.
  EXPECT_EQ(f.init->MPConnect(other->Unknown(), nullptr, MPMODE_PLAY, 0, &queueFlags), E_UNEXPECTED);
  EXPECT_EQ(f.doc->GetPlayer(), f.player->Unknown());
  EXPECT_EQ(Refs(f.player.Get()), playerRefs);
  EXPECT_EQ(f.player->NotifySinks(), 1u);
  EXPECT_EQ(other->NotifySinks(), 0u);
  f.init->MPDisconnect();
  // After the disconnection the same document looks at its arguments again: a null player now
  // gives E_POINTER where a connected document would answer E_UNEXPECTED.
  EXPECT_EQ(f.init->MPConnect(nullptr, nullptr, MPMODE_PLAY, 0, &queueFlags), E_POINTER);
}

TEST(CExtDoc, LivesByTheHostsReferencesOnly) {
  // The count is for the whole module, so the test compares it with this reading at the end. The
  // reading must come before the player and the document are made.
  const long objectsBefore = com::g_moduleObjectCount.load();
  bool destroyed = false;
  com::ComPtr<FakePlayer> player = com::MakeObject<FakePlayer>();
  IMPInitialise* host = nullptr;
  {
    // The smart pointer goes at the end of this block and leaves `host` with the only reference,
    // which is why the count below is exactly 1.
    com::ComPtr<TestDoc> doc = com::MakeObject<TestDoc>(&destroyed);
    ASSERT_EQ(doc->QueryInterface(IMPInitialise::kIid, reinterpret_cast<void**>(&host)), S_OK);
  }
  const ULONG docRefs = Refs(host);
  EXPECT_EQ(docRefs, 1u);
  DWORD queueFlags = 0;
  ASSERT_EQ(host->MPConnect(player->Unknown(), nullptr, MPMODE_PLAY, 0, &queueFlags), S_OK);
  // The player holds the document's sinks now. Were those references counted, document and player
  // would keep each other alive, and the host's last Release could not reach zero.
  EXPECT_EQ(Refs(host), docRefs) << "the advises take no reference that counts";
  EXPECT_EQ(com::ModuleCanUnload(), S_FALSE);
  ASSERT_EQ(host->MPDisconnect(), S_OK);
  EXPECT_EQ(Refs(host), docRefs);
  EXPECT_FALSE(destroyed);
  // The host's reference is the last, so the destructor has run by the time Release returns, and
  // `host` must not be used after this line.
  EXPECT_EQ(host->Release(), 0u);
  EXPECT_TRUE(destroyed);
  // The player was made after the first reading of the object count, so it has to go before the
  // second.
  player = nullptr;
  EXPECT_EQ(com::g_moduleObjectCount.load(), objectsBefore);
  EXPECT_EQ(com::ModuleCanUnload(), S_OK);
}

TEST(CExtDoc, ALastReleaseWhileConnectedDisconnectsFirst) {
  bool destroyed = false;
  com::ComPtr<FakePlayer> player = com::MakeObject<FakePlayer>();
  const ULONG playerRefs = Refs(player.Get());
  // Detach hands the only reference to the raw pointer, so the Release below is the last one and
  // no smart pointer touches the document afterwards.
  TestDoc* doc = com::MakeObject<TestDoc>(&destroyed).Detach();
  DWORD queueFlags = 0;
  ASSERT_EQ(doc->MPConnect(player->Unknown(), nullptr, MPMODE_PLAY, 0, &queueFlags), S_OK);
  // No MPDisconnect comes before this: the document has to withdraw its sinks and release the
  // player by itself on the way to destruction.
  EXPECT_EQ(doc->Release(), 0u);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(player->NotifySinks(), 0u);
  EXPECT_EQ(player->TimeSinks(), 0u);
  EXPECT_EQ(Refs(player.Get()), playerRefs);
  player->SendTime(10);  // would reach freed memory if a sink had stayed
}

TEST(CExtDoc, NegotiatesMusicTimeAndStoresTheChoice) {
  Connection f;
  com::ComPtr<IMPFormatSelect> select;
  ASSERT_EQ(f.doc.As(select), S_OK);
  DWORD current = 2, preferred = 0, accepted = 0;
  EXPECT_EQ(select->MPGetFormats(&current, &preferred, &accepted), S_OK);
  EXPECT_EQ(current, 2u);
  EXPECT_EQ(preferred, 2u);
  EXPECT_EQ(accepted, 7u);
  EXPECT_EQ(select->MPGetFormats(nullptr, &preferred, &accepted), E_POINTER);
  EXPECT_EQ(select->MPGetFormats(&current, &preferred, nullptr), E_POINTER);
  EXPECT_EQ(f.doc->GetTimeFormat(), DWORD{MPTIME_MUSIC});
  // MPSetFormat replaces the music time the document starts with, and GetTimeFormat then reports
  // the new choice.
  EXPECT_EQ(select->MPSetFormat(MPTIME_REFERENCE), S_OK);
  EXPECT_EQ(f.doc->GetTimeFormat(), DWORD{MPTIME_REFERENCE});
  EXPECT_EQ(select->MPProcess(nullptr, nullptr), S_OK);
}

TEST(CExtDoc, NamesOnePageAndKeepsNegativeTimes) {
  Connection f;
  com::ComPtr<ISpecifyPropertyPages> pages;
  ASSERT_EQ(f.doc.As(pages), S_OK);
  CAUUID ids;
  ASSERT_EQ(pages->GetPages(&ids), S_OK);
  ASSERT_EQ(ids.cElems, 1u);
  EXPECT_EQ(ids.pElems[0], kPageClass);
  // GetPages allocates the array with the task allocator and hands it to the caller, who has to
  // free it with the matching call.
  CoTaskMemFree(ids.pElems);
  EXPECT_EQ(pages->GetPages(nullptr), E_POINTER);

  com::ComPtr<IMPTimeSink> time;
  ASSERT_EQ(f.doc.As(time), S_OK);
  EXPECT_EQ(f.doc->GetSongTime(), 0);
  // A negative time is an ordinary value here and is neither clamped to zero nor taken as an
  // error.
  EXPECT_EQ(time->MPOnTime(-1), S_OK);
  EXPECT_EQ(f.doc->GetSongTime(), -1);
  // This value needs 33 bits. Kept in 32 it would come back as 0x23456789, so the check proves
  // that the full width is stored.
  EXPECT_EQ(time->MPOnTime(0x123456789LL), S_OK);
  EXPECT_EQ(f.doc->GetSongTime(), 0x123456789LL);
}

TEST(CExtDoc, AnswersEachInterfaceWithOneIdentity) {
  Connection f;
  com::ComPtr<IUnknown> identity;
  ASSERT_EQ(f.doc.As(identity), S_OK);
  const IID iids[] = {IMPInitialise::kIid, ISpecifyPropertyPages::kIid,
                      IMPNotificationSink::kIid, IMPTimeSink::kIid, IMPFormatSelect::kIid,
                      pluginsdk::IBaseDocAccess::kIid};
  // COM requires that asking any interface of an object for IUnknown gives the same pointer, as
  // hosts compare objects that way. The loop goes out through each interface and back to IUnknown.
  for (const IID& iid : iids) {
    SCOPED_TRACE(com::GuidToString(iid));
    com::ComPtr<IUnknown> asked;
    ASSERT_EQ(f.doc->QueryInterface(iid, asked.PutVoid()), S_OK);
    com::ComPtr<IUnknown> back;
    ASSERT_EQ(asked.As(back), S_OK);
    EXPECT_EQ(back.Get(), identity.Get());
  }
  com::ComPtr<pluginsdk::IBaseDocAccess> access;
  ASSERT_EQ(f.doc.As(access), S_OK);
  pluginsdk::CBaseDoc* found = nullptr;
  EXPECT_EQ(access->GetDocument(&found), S_OK);
  EXPECT_EQ(found, f.doc.Get());
  // TestDoc declares no runtime class of its own, so the name reported is that of its base.
  EXPECT_STREQ(f.doc->GetRuntimeClass()->m_lpszClassName, "CExtDoc");
}

TEST(CExtDocThreads, TakesTheTimeFromASecondThreadWhileTheFirstReadsIt) {
  Connection f;
  ASSERT_EQ(f.Connect(), S_OK);
  // Started only after the connection is asserted, so a failed assertion cannot leave the function
  // with a thread still unjoined.
  std::thread transport([&] {
    for (LONGLONG t = 1; t <= 20000; ++t) f.player->SendTime(t);
  });
  LONGLONG last = 0;
  bool ordered = true;
  // Ends only when the last time sent has been read, so a lost final update would keep the loop
  // running. Times may be skipped but must not go back: reading 5 after 7 clears `ordered` for
  // good.
  while (last < 20000) {
    const LONGLONG now = f.doc->GetSongTime();
    ordered = ordered && now >= last;
    last = now;
  }
  // The sender must have finished before the disconnection takes away the sink it delivers to.
  transport.join();
  EXPECT_TRUE(ordered);
  f.init->MPDisconnect();
}

} // namespace pluginsdktest
