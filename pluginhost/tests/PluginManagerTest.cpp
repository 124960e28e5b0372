// The plug-in manager with the test plug-ins: opening and connecting, single instances,
// delivery of time and notifications, immediate output, windows.
#include "pluginhost/CMPEventQueue.h"
#include "pluginhost/CPluginEnumrater.h"
#include "pluginhost/ManagerArchive.h"
#include "pluginhost/NotifyForwarder.h"
#include "platform/storage/MemoryStream.h"
#include "pluginhost/tests/PluginTestSupport.h"
#include "song/CVelmoDoc.h"
#include "song/PositionHandles.h"

#include <gtest/gtest.h>

#include <thread>

using namespace pluginhost;
using namespace pluginhosttest;

namespace {

// Key below HKEY_LOCAL_MACHINE; ListPlugin appends a backslash and the class id to it, so each
// listed class gets a subkey of its own.
const char kPluginManagerPlugins[] = "Software\\Corvane\\Zolm\\Plugins";

/// The test classes listed under "Plugins" and an application with the enumerator and frame.
class ManagerTest : public ::testing::Test {
 protected:
  void List(REFCLSID clsid, DWORD type = 18, DWORD nativeType = 0) {
    home.ListPlugin(kPluginManagerPlugins, ClsidText(clsid), type, nativeType);
  }
  // Takes the place of the plain CPluginList that FakeApplication starts with. The tests list
  // their classes first, enumerate next and create the manager last; replacing the enumerator
  // destroys the former one together with the entries it owned.
  void Enumerate() { app.enumerator = std::make_unique<CPluginEnumrater>(); }
  // The result is borrowed from the enumerator and must not be kept across another Enumerate().
  const CPluginTable* Registered(REFCLSID clsid) {
    return app.enumerator->FindByClsid(ClsidText(clsid));
  }
  // Returns null when the manager refuses the plug-in, so a test passes the position on to GetAt
  // only where it expects the opening to work.
  POSITION Open(CPluginManager& manager, REFCLSID clsid, bool window = false) {
    return manager.OpenPluginByClsid(ClsidText(clsid), window, false);
  }

  // The order of these members matters: they are destroyed from the bottom up, so the document
  // goes before the services it points to, and the scratch home goes last. A manager local to a
  // test body is gone before any of them.
  PluginHome home;
  FakeApplication app;
  RecordingSongServices services;
  song::CVelmoDoc doc{&services};
};

/// Records the messages the song broadcasts.
struct MessageLog final : song::ISongObserver {
  // Stores copies, so the log can be read after the broadcast has returned. The log has to be
  // taken off the document before it goes out of scope.
  void OnSongMessage(const tagMPMSG& message) override { messages.push_back(message); }
  std::vector<tagMPMSG> messages;
};

} // namespace

// One manager opens five classes in turn, so the plug-ins accepted by earlier rows are still
// connected while later rows run.
TEST_F(ManagerTest, ConnectsWithQueueFlagsAndNegotiatedFormat) {
  ASSERT_TRUE(home.Registered());
  for (const CLSID* c : {&kClsidFullPlugin, &kClsidReferencePlugin, &kClsidPlainPlugin,
                         &kClsidSamplesPlugin, &kClsidFailingPlugin})
    List(*c);
  Enumerate();
  CPluginManager manager(&doc, 0);

  // `timeFormat` is compared only for rows that open; the 0 in the refused rows is a filler.
  struct Case {
    const CLSID* clsid;
    bool opens;
    DWORD timeFormat;
  } cases[] = {
      {&kClsidFullPlugin, true, MPTIME_MUSIC},
      {&kClsidReferencePlugin, true, MPTIME_REFERENCE},
      {&kClsidPlainPlugin, true, MPTIME_MUSIC},  // no format selection: kept
      {&kClsidSamplesPlugin, false, 0},          // neither music nor reference time
      {&kClsidFailingPlugin, false, 0},          // its MPConnect fails
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ClsidText(*c.clsid));
    // Emptied for each row, because the expected call list below is compared as a whole and not
    // searched.
    app.frame.calls.clear();
    // Taken afresh for each row since the list grows: both refused rows start with 3 entries and
    // must end with 3.
    const int before = manager.Plugins().GetCount();
    POSITION position = Open(manager, *c.clsid, true);
    ASSERT_EQ(position != nullptr, c.opens);
    if (!c.opens) {
      EXPECT_EQ(manager.Plugins().GetCount(), before) << "a refused plug-in is not added";
      EXPECT_TRUE(app.frame.calls.empty()) << "its window never opens";
      continue;
    }
    CPluginTable* entry = manager.Plugins().GetAt(position);
    EXPECT_EQ(entry->TimeFormat(), c.timeFormat);
    EXPECT_EQ(entry->QueueFlags(), kQueueFlagsPlay);
    EXPECT_EQ(entry->Owner(), &manager);
    DWORD flags = 0, mode = 0;
    // Asks the plug-in itself what it was given on connecting; the checks above cover just the
    // host's own record of it.
    Control(*entry)->GetConnection(&flags, &mode);
    EXPECT_EQ(flags, 119u);
    EXPECT_EQ(mode, static_cast<DWORD>(MPMODE_PLAY));
    // Whole-list equality also rules out a second "show" or a stray "activate" for the same
    // opening.
    EXPECT_EQ(app.frame.calls, std::vector<std::string>{"show " + ClsidText(*c.clsid)});
    // FakeMainFrame numbers its windows from 100, so anything but 0 means the frame has assigned
    // one.
    EXPECT_NE(entry->Window(), 0u);
  }
}

TEST_F(ManagerTest, SingleInstanceIsActivatedInsteadOfOpenedAgain) {
  List(kClsidFullPlugin, 18, kNativeSingleInstance);
  Enumerate();
  CPluginManager manager(&doc, 0);
  // OpenPlugin takes the enumerator's list index, whereas the Open helper goes by class id.
  const DWORD index = Registered(kClsidFullPlugin)->ListIndex();
  POSITION first = manager.OpenPlugin(index, true);
  ASSERT_NE(first, nullptr);
  // The second call succeeds too: it hands back the position of the running instance, and the
  // count below stays at 1.
  EXPECT_EQ(manager.OpenPlugin(index, true), first);
  EXPECT_EQ(manager.Plugins().GetCount(), 1);
  // The log now holds the "show" of the first opening followed by this "activate", hence the look
  // at its last element.
  EXPECT_EQ(app.frame.calls.back(), "activate " + ClsidText(kClsidFullPlugin));
  // A single class is listed, so no entry has this index and the manager must answer null.
  EXPECT_EQ(manager.OpenPlugin(index + 100, false), nullptr);
}

// The class is listed without the single-instance flag, so opening it twice gives two independent
// entries in the order A, B.
TEST_F(ManagerTest, DeliversTimeFromTwoThreadsAndNotificationsInConnectionOrder) {
  List(kClsidFullPlugin);
  Enumerate();
  CPluginManager manager(&doc, 0);
  CPluginTable* a = manager.Plugins().GetAt(Open(manager, kClsidFullPlugin));
  CPluginTable* b = manager.Plugins().GetAt(Open(manager, kClsidFullPlugin));
  // The names become the prefixes of the journal lines. The journal is shared by the instances: it
  // is read through A below and holds B's lines as well, so clearing it once is enough.
  Control(*a)->SetName("A");
  Control(*b)->SetName("B");
  Control(*a)->ClearJournal();

  tagMPMSG message = InitMPMsg();
  message.guidType = MPMSG_DATA_CHANGED;
  message.dwValue = 9;
  manager.FireNotify(&message);
  EXPECT_EQ(Journal(Control(*a).Get()), "A:notify 9\nB:notify 9\n");

  // Both threads deliver through the same manager, 100 calls each. Every plug-in must therefore
  // count 200, which fails if a delivery is lost when the calls overlap.
  std::thread transport([&] {
    for (int i = 0; i < 100; ++i) manager.FireTime(i);
  });
  for (int i = 0; i < 100; ++i) manager.FireTime(-5);
  // The counters are read after the join, when no delivery can still be running. The thread also
  // refers to the local manager and so must end before it.
  transport.join();
  for (CPluginTable* entry : {a, b}) {
    DWORD onTime = 0, notify = 0;
    LONGLONG last = 0;
    Control(*entry)->GetCounts(&onTime, &notify, &last);
    EXPECT_EQ(onTime, 200u);
    EXPECT_EQ(notify, 1u);
  }
  // After the loops the last value may be 99 or -5, depending on which thread finished later, so
  // the sign is checked with one more call. Widened from 32 bits without its sign, -7 would arrive
  // as 4294967289.
  manager.FireTime(-7);
  DWORD onTime = 0, notify = 0;
  LONGLONG last = 0;
  Control(*a)->GetCounts(&onTime, &notify, &last);
  EXPECT_EQ(last, -7) << "the position is widened with its sign";
}

// Follows an event from the plug-in's SendOutput through the entry's output to the song's
// services, where the transposed copy is recorded.
TEST_F(ManagerTest, OutputReachesTheSongTransposedAndFolded) {
  List(kClsidFullPlugin);
  Enumerate();
  CPluginManager manager(&doc, 0);
  CPluginTable* entry = manager.Plugins().GetAt(Open(manager, kClsidFullPlugin));
  const song::Position track = doc.FindTrackPosition(1);
  DWORD trackId = 0;
  {
    // The handle is looked up under the song's exclusive lock. The inner braces release the lock
    // before the test goes on to change the track and send events; `trackId` is declared outside
    // them to survive.
    song::SongLockHold hold(doc.Lock(), song::CSongLock::Exclusive);
    trackId = song::PositionHandles::HandleOf(track);
  }
  // Copies the track's whole info, changes two fields and writes it back, so the track's other
  // settings keep their values.
  auto setTranspose = [&](std::int32_t transpose, std::int32_t enabled) {
    song::SongTrackInfo info = doc.GetTrack(track)->Info();
    info.transpose = transpose;
    info.transposeEnabled = enabled;
    doc.GetTrack(track)->SetTrackInfo(info, true);
  };

  // The expected note is note + master + track transposition, moved by octaves of 12 until it fits
  // 0..127. Second row: 60 + 2 + 5 = 67. Third row: 100 + 70 = 170, less four octaves is 122.
  // Fourth row: 10 - 70 = -60, plus five octaves is 0.
  struct Case {
    std::int32_t master, transpose, enabled;
    _MPEVENT_TYPE kind;
    DWORD trackId;
    BYTE note, sent;
  } cases[] = {
      {0, 5, 1, MPNOTE_ON, trackId, 60, 65},
      {2, 5, 1, MPNOTE_OFF, trackId, 60, 67},
      {0, 70, 1, MPNOTE_ON, trackId, 100, 122},   // 170 folds into 116..127
      {0, -70, 1, MPNOTE_ON, trackId, 10, 0},     // -60 folds into 0..11
      {0, 5, 0, MPNOTE_ON, trackId, 60, 60},      // transposition switched off
      {0, 5, 1, MPNOTE_ON, 0xDEAD, 60, 60},       // no such track
      {0, 5, 1, MPCNTRL_CHNG, trackId, 60, 60},   // not a note
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.note));
    doc.SetMasterTranspose(c.master);
    setTranspose(c.transpose, c.enabled);
    // Without this, `sent[0]` would still be the event of the first row.
    services.sent.clear();
    tagMPEVENT event{};
    event.eStatus = c.kind;
    event.dwTrackID = c.trackId;
    // Travels along unchanged: transposition must not touch the port.
    event.dwPortID = 3;
    event.byPost1 = c.note;
    event.byPost2 = 90;
    ASSERT_EQ(Control(*entry)->SendOutput(&event, MPSENDTOPORT), S_OK);
    ASSERT_EQ(services.sent.size(), 1u);
    EXPECT_EQ(services.sent[0].byPost1, c.sent);
    EXPECT_EQ(services.sent[0].dwPortID, 3u);
    EXPECT_EQ(event.byPost1, c.note) << "the plug-in's event is left alone";
  }

  // A long sequencer event with a note carries it in its second data byte.
  doc.SetMasterTranspose(0);
  // Master 0 and track +12 turn the 60 at index 1 into 72 in the sent data. The plug-in's own
  // buffer must still read 60 afterwards, so the host has to transpose a copy of the long data and
  // not only of the event structure.
  setTranspose(12, 1);
  BYTE data[10] = {0, 60, 100, 0, 0, 0, 0, 0, 0xF0, 0xF7};
  tagMPEVENT longEvent{};
  longEvent.eStatus = MPSEQLONG;
  longEvent.dwTrackID = trackId;
  longEvent.dwSize = sizeof data;
  longEvent.pData = data;
  services.sent.clear();
  // `sent` and `sentData` grow in step, one element per event, so they are cleared together to
  // keep their indexes matching.
  services.sentData.clear();
  Control(*entry)->SendOutput(&longEvent, MPSENDRECORD);
  ASSERT_EQ(services.sent.size(), 1u);
  EXPECT_EQ(services.sentData[0].at(1), 72);
  EXPECT_EQ(data[1], 60);
  // `recorded` is never cleared in this test, so a size of 1 also shows that the seven
  // MPSENDTOPORT events of the table were not recorded.
  EXPECT_EQ(services.recorded.size(), 1u);

  // A manager without a document has no song to send to. The entry is declared after its manager
  // and so is destroyed before it.
  CPluginManager noDocument;
  CPluginTable orphan(&noDocument);
  EXPECT_EQ(orphan.AsyncOutput()->MPOutput(&longEvent, MPSENDTOPORT), E_FAIL);
}

TEST_F(ManagerTest, ClosingAWindowBoundFrameUnloadsAndBroadcasts) {
  List(kClsidPlainPlugin, kTypeWindowBound);
  List(kClsidFullPlugin, 322, kNativeAudioMixer);
  Enumerate();
  CPluginManager manager(&doc, 0);
  MessageLog log;
  doc.AddObserver(&log);
  // The opening order fixes the places: the mixer is at 0 and the window-bound plug-in at 1, which
  // is the value expected in the broadcast below.
  CPluginTable* mixer = manager.Plugins().GetAt(Open(manager, kClsidFullPlugin, true));
  CPluginTable* bound = manager.Plugins().GetAt(Open(manager, kClsidPlainPlugin, true));
  // Being listed with the mixer flag is not enough; the manager offers a mixer only if the plug-in
  // has the interface.
  EXPECT_EQ(manager.GetMixer(), nullptr) << "the test plug-in has no mixer interface";
  EXPECT_FALSE(manager.HidePluginWindow(bound)) << "a window-bound plug-in keeps its window";

  // The mixer's frame closes: it stays connected without a window.
  app.frame.DestroyPluginWindow(*mixer);
  // The fake frame reported the loss through OnFrameDestroyed. The manager clears the window but
  // keeps the entry, and since nothing was unloaded the song broadcasts nothing.
  EXPECT_EQ(mixer->Window(), 0u);
  EXPECT_EQ(manager.Plugins().GetCount(), 2);
  EXPECT_TRUE(log.messages.empty());

  EXPECT_TRUE(manager.ClosePlugin(bound));
  EXPECT_EQ(manager.Plugins().GetCount(), 1);
  ASSERT_EQ(log.messages.size(), 1u);
  EXPECT_EQ(log.messages[0].guidType, MPMSG_PLUGIN_EVENT);
  EXPECT_EQ(log.messages[0].dwFlags, 4u);
  // The place has to be determined before the entry is taken out, as it can't be looked up
  // afterwards.
  EXPECT_EQ(log.messages[0].dwValue, 1u) << "its former place in the list";
  EXPECT_FALSE(manager.ClosePlugin(bound)) << "no longer in the list";

  EXPECT_TRUE(manager.ClosePlugin(mixer));
  EXPECT_TRUE(manager.Plugins().IsEmpty());
  // The document outlives this test body while the log does not, so the observer must be removed
  // here.
  doc.RemoveObserver(&log);
}

// Each step runs twice; the repeats must report success without connecting anything again, which
// the count of 2 shows.
TEST_F(ManagerTest, NativeAndAudioPluginsAreConnectedOnce) {
  List(kClsidFullPlugin, 66, kNativeLoadAtAttach);
  List(kClsidPlainPlugin, 66, kNativeAudioPlugin);
  Enumerate();
  CPluginManager manager(&doc, 0);
  EXPECT_EQ(manager.LoadNativePlugins(), S_OK);
  EXPECT_EQ(manager.AttachAudioPlugins(), S_OK);
  EXPECT_EQ(manager.LoadNativePlugins(), S_OK);
  EXPECT_EQ(manager.AttachAudioPlugins(), S_OK);
  ASSERT_EQ(manager.Plugins().GetCount(), 2);
  // The native plug-in was connected first, so appending the audio plug-in would leave it second.
  // Finding it at the head shows that it was inserted in front.
  EXPECT_EQ(manager.Plugins().GetAt(manager.Plugins().GetHeadPosition())->GetClsidString(),
            ClsidText(kClsidPlainPlugin))
      << "the audio plug-in goes to the head";
}

TEST_F(ManagerTest, PluginEditsTheQueueInPrepare) {
  List(kClsidFullPlugin);
  Enumerate();
  CPluginManager manager(&doc, 0);
  CPluginTable* entry = manager.Plugins().GetAt(Open(manager, kClsidFullPlugin));
  Control(*entry)->SetName("P");
  // Shared by the queues of all runs and declared before them, so it outlives every queue that
  // takes nodes from it.
  EventNodePool pool(64);

  // Fills a new queue with three notes, lets the plug-in edit them in Prepare and returns what
  // Prepare returned. `contents` receives the nodes left in the queue as "note@time p<port>
  // s<state>".
  auto run = [&](DWORD queueId, DWORD stageFlags, std::vector<std::string>& contents) {
    CMPEventQueue queue(&doc, queueId, pool);
    // Port 5 differs from the port 1 of the notes, so the listing shows which nodes were stamped
    // with the edit target.
    queue.SetEditTarget(5, 0);
    for (auto [note, time] : {std::pair<BYTE, LONGLONG>{60, 0}, {64, 100}, {67, 200}}) {
      CMPEventNode* node = queue.NewNode();
      node->event.eStatus = MPNOTE_ON;
      node->event.dwPortID = 1;
      node->event.byPost1 = note;
      node->event.byPost2 = 100;
      node->event.rtTime = time;
      queue.AddTail(node);
    }
    // Comes just before Prepare so that the journal holds the lines of this run alone.
    Control(*entry)->ClearJournal();
    MPWINDOW window;
    window.from = 0;
    // The three notes at 0, 100 and 200 lie inside the window; the note that the plug-in moves to
    // 1000 ends up beyond it.
    window.thru = 960;
    window.stageFlags = stageFlags;
    const bool ran = queue.Prepare(entry, window, 0);
    contents.clear();
    // Read while the queue still exists, since the nodes go with it. The state shown is `pending`
    // and `done` combined, so it tells which bits are set but not in which of the two fields.
    for (const CMPEventNode* n = queue.Head(); n; n = CMPEventQueue::Next(n))
      contents.push_back(std::to_string(n->event.byPost1) + "@" + std::to_string(n->Time()) +
                         " p" + std::to_string(n->event.dwPortID) + " s" +
                         std::to_string(n->pending | n->done));
    return ran;
  };
  // The journal prints results as unsigned decimals, so E_FAIL (0x80004005) is expected as
  // 2147500037 and not as a negative number.
  const std::string failed = std::to_string(static_cast<unsigned>(E_FAIL));
  std::vector<std::string> contents;

  // 119 is 0x77, which has bit 0x8 clear: the masks have nothing in common, Prepare returns false
  // and the plug-in isn't called at all.
  EXPECT_FALSE(run(0, 0x8, contents)) << "stage 0x8 shares no bit with queue flags 119";
  EXPECT_EQ(Journal(Control(*entry).Get()), "");

  // Bit 0x1 is among the queue flags, so the plug-in runs. On meeting 60@0 it moves that note to
  // 1000, and after its walk it inserts 72@0.
  ASSERT_TRUE(run(0, 0x1, contents));
  EXPECT_EQ(Journal(Control(*entry).Get()),
            "P:visit 60@0\nP:set 0\nP:visit 64@100\nP:visit 67@200\nP:insert 0\n")
      << "the moved node is not met again";
  // The nodes are in time order again, with the moved one behind 67@200. The two notes that
  // weren't edited keep port 1 and state 0.
  EXPECT_EQ(contents, (std::vector<std::string>{"72@0 p5 s2", "64@100 p1 s0", "67@200 p1 s0",
                                                "60@1000 p5 s9"}))
      << "queue 0 stamps its port on edits";

  // The stage still matches, so the plug-in visits the notes as before, but both of its edits get
  // E_FAIL. The walk goes on to the later notes after the refusal.
  ASSERT_TRUE(run(0, 0x1 | 0x2, contents));
  EXPECT_EQ(Journal(Control(*entry).Get()), "P:visit 60@0\nP:set " + failed +
                                                "\nP:visit 64@100\nP:visit 67@200\nP:insert " +
                                                failed + "\n")
      << "stage 0x2 refuses edits";

  // The edits are the same as in queue 0, but the edit target's port 5 appears nowhere: even the
  // inserted note has port 1.
  ASSERT_TRUE(run(1, 0x1, contents));
  EXPECT_EQ(contents, (std::vector<std::string>{"72@0 p1 s2", "64@100 p1 s0", "67@200 p1 s0",
                                                "60@1000 p1 s9"}))
      << "queue 1 folds the pending states and keeps the ports";
}

TEST_F(ManagerTest, SongBroadcastsReachClientsExceptViewMessages) {
  List(kClsidFullPlugin);
  Enumerate();
  CPluginManager manager(&doc, 0);
  CPluginTable* entry = manager.Plugins().GetAt(Open(manager, kClsidFullPlugin));
  Control(*entry)->SetName("F");
  // Links the two sides: the document calls the forwarder as an observer, and the forwarder passes
  // messages on to the manager's plug-ins.
  NotifyForwarder forwarder(&manager);
  doc.AddObserver(&forwarder);
  Control(*entry)->ClearJournal();
  for (const GUID* type : {&MPMSG_DATA_CHANGED, &MPMSG_BLOCK_VALUE_CHANGED, &MPMSG_VIEW_INTERNAL,
                           &MPMSG_TEMPO_CHANGED}) {
    tagMPMSG message = InitMPMsg();
    message.guidType = *type;
    // The journal shows values and not types. The first message carries 1 and the other three
    // carry 4, so the expected text lets exactly one of those three through.
    message.dwValue = type == &MPMSG_DATA_CHANGED ? 1 : 4;
    doc.BroadcastMessage(message);
  }
  // The forwarder is a local that the document points to, so it is removed before it goes out of
  // scope.
  doc.RemoveObserver(&forwarder);
  EXPECT_EQ(Journal(Control(*entry).Get()), "F:notify 1\nF:notify 4\n");
}

TEST_F(ManagerTest, CommandLinesReachTheCatalogueWithoutTheirQuotes) {
  List(kClsidCatalog);
  List(kClsidFullPlugin);
  Enumerate();
  CPluginManager manager(&doc, 0);
  // With no catalogue open the call must simply do nothing.
  manager.SendToCatalog("ignored: no catalogue yet");
  ASSERT_NE(Open(manager, kClsidCatalog), nullptr);
  CPluginTable* full = manager.Plugins().GetAt(Open(manager, kClsidFullPlugin));
  // The catalogue's lines are read through the other plug-in because the test classes share one
  // journal. Clearing it here drops what the openings wrote.
  Control(*full)->ClearJournal();
  // Four calls must give four lines: an empty text is still delivered, and a lone quote is
  // stripped to an empty text instead of being taken for both ends of a pair.
  for (const char* text : {"\"/songs/a b.zws\"", "", "\"", "plain"}) manager.SendToCatalog(text);
  EXPECT_EQ(Journal(Control(*full).Get()),
            "catalog:[/songs/a b.zws]\ncatalog:[]\ncatalog:[]\ncatalog:[plain]\n");
}

TEST_F(ManagerTest, WindowsThatCannotOpenDropTheirPlugins) {
  List(kClsidPlainPlugin, kTypeWindowBound);
  List(kClsidFullPlugin, 0x2);  // not window-bound (Type 18 would be)
  Enumerate();
  CPluginManager manager(&doc, 0);
  // From here ShowPluginWindow returns false without assigning a window, and the manager must undo
  // the connection it has just made.
  app.frame.canShow = false;
  EXPECT_EQ(Open(manager, kClsidFullPlugin, true), nullptr) << "no window: the plug-in goes";
  EXPECT_TRUE(manager.Plugins().IsEmpty());
  app.frame.canShow = true;
  CPluginTable* full = manager.Plugins().GetAt(Open(manager, kClsidFullPlugin, true));
  // Hiding works here because the plug-in is not window-bound; its entry stays in the list without
  // a window.
  EXPECT_TRUE(manager.HidePluginWindow(full));
  EXPECT_EQ(full->Window(), 0u) << "hidden, still connected";
  EXPECT_FALSE(manager.HidePluginWindow(full)) << "no window to hide";
  EXPECT_TRUE(manager.ActivatePlugin(full));
  EXPECT_NE(full->Window(), 0u) << "activation shows the window again";

  // A stored list whose windows cannot be reopened: the window-bound entry is dropped.
  Open(manager, kClsidPlainPlugin, true);
  com::ComPtr<IStream> stream;
  ASSERT_EQ(storage::CreateMemoryStream(stream.Put()), S_OK);
  ASSERT_TRUE(StoreManager(manager, stream.Get()));
  // Storing left the stream position behind the archive, and loading reads from the current
  // position.
  stream->Seek(0, STREAM_SEEK_SET, nullptr);
  CPluginManager reloaded(&doc, 0);
  ASSERT_TRUE(LoadManager(reloaded, stream.Get()));
  reloaded.ReconnectAll();
  // Switched off after reconnecting, so both plug-ins are connected and the failure falls on the
  // reopening of their windows alone.
  app.frame.canShow = false;
  reloaded.ReopenWindows();
  ASSERT_EQ(reloaded.Plugins().GetCount(), 1);
  const CPluginTable* kept = reloaded.Plugins().GetAt(reloaded.Plugins().GetHeadPosition());
  EXPECT_EQ(kept->GetClsidString(), ClsidText(kClsidFullPlugin));
  // The entry was stored with a window; having failed to get it back, it must no longer claim one.
  EXPECT_FALSE(kept->HadStoredWindow());
}
