/*
 * Drives a lesson document through the calls a player would make (connect, notify, process a
 * batch, disconnect) and checks what comes out: the bytes sent to the keyboard, the return codes,
 * the registry, the saved stream and the notices a view receives. The fixture supplies the fake
 * player and output, and each test builds its own documents. Several tests depend on when a
 * document is destroyed, so their scopes and the order of their steps matter. A last test posts
 * notice blocks to a fake window without any document.
 */
#include "plugins/lesson/tests/LessonFixture.h"

#include "platform/com/SafeArray.h"
#include "platform/registry/Registry.h"
#include "platform/storage/MemoryStream.h"
#include "platform/sys/tests/MutexHolder.h"
#include "player/ProjectValueKeys.h"
#include "plugins/lesson/LessonIds.h"
#include "plugins/lesson/LessonNotice.h"

namespace lessontest {
namespace {

using lesson::CEKB_Doc;

TEST_F(LessonTest, ConnectSwitchesLocalControlOffAndClearsTheGuideLamps) {
  auto doc = NewDoc();
  // The flags are both input and output: 119 is 0x77, and the document hands back 0x31.
  DWORD flags = 119;
  ASSERT_EQ(Connect(*doc, &flags), S_OK);
  EXPECT_EQ(flags, 0x31u);
  const auto sysex = SysExOf(output->Sent());
  ASSERT_EQ(sysex.size(), 1u + 16 + 16 + 1);
  EXPECT_EQ(sysex[0], (std::vector<BYTE>{0xF0, 0x43, 0xB0, 0x7A, 0x00, 0xF7}));
  // The same sixteen messages are expected twice in a row, differing only in the byte that holds
  // i. For round 1 and i 0 the index is 1 + 16 + 0 = 17.
  for (int round = 0; round < 2; ++round)
    for (int i = 0; i < 16; ++i)
      EXPECT_EQ(sysex[1 + 16 * round + i],
                (std::vector<BYTE>{0xF0, 0x43, 0x73, 0x01, 0x11, BYTE(i), 0x47, 0x00, 0xF7}));
  EXPECT_EQ(sysex.back(), (std::vector<BYTE>{0xF0, 0x43, 0x73, 0x01, 0x50, 0x14, 0x00, 0x00, 0x01, 0xF7}));
  for (const SentEvent& s : output->Sent()) EXPECT_EQ(s.port, kKeyboardPort);
  EXPECT_EQ(doc->Resolution(), 960u);
  output->Clear();
  EXPECT_EQ(doc->MPDisconnect(), S_OK);
  const auto off = SysExOf(output->Sent());
  // Disconnecting sends the sixteen messages once, not twice, so 18 in all against 34 on
  // connecting.
  ASSERT_EQ(off.size(), 1u + 16 + 1);
  EXPECT_EQ(off[0], (std::vector<BYTE>{0xF0, 0x43, 0xB0, 0x7A, 0x7F, 0xF7}));
  EXPECT_EQ(off.back(), (std::vector<BYTE>{0xF0, 0x43, 0x73, 0x01, 0x50, 0x14, 0x00, 0x00, 0x00, 0xF7}));
}

TEST_F(LessonTest, SecondDocumentFailsSilentlyAndTouchesNothing) {
  // The first document exists but is not connected yet, so it is its mere existence that makes the
  // second one's connection fail.
  auto first = NewDoc();
  {
    auto second = NewDoc();
    EXPECT_EQ(Connect(*second), E_FAIL);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_TRUE(output->Sent().empty());
    // The key is removed while the second document is still alive. If its destructor saved
    // settings, the key would be back after the closing brace.
    registry::DeleteTree(HKEY_CURRENT_USER, lesson::kLessonSettingsKey);
  }
  EXPECT_FALSE(registry::KeyExists(HKEY_CURRENT_USER, lesson::kLessonSettingsKey))
      << "a second document saves no settings";
  EXPECT_EQ(Connect(*first), S_OK);
}

TEST_F(LessonTest, LocalControlHeldElsewhereShowsOneMessagePerAttempt) {
  sys::test::MutexHolder holder(lesson::kLocalOffMutexName);
  // The holder must have created the mutex itself; otherwise the refusals below would not be
  // proved to come from it.
  ASSERT_EQ(holder.Report(), "created");
  auto doc = NewDoc();
  EXPECT_EQ(Connect(*doc), E_FAIL);
  EXPECT_EQ(Connect(*doc), E_FAIL);
  const auto shown = boxes.Shown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].stringId, lesson::kStrExclusive);
  EXPECT_EQ(shown[0].caption, "Keyboard Lesson");
  EXPECT_NE(shown[0].text.find("\nTo open the Keyboard Lesson window"), std::string::npos);
  EXPECT_EQ(shown[0].type & sys::MB_ICONMASK, sys::MB_ICONEXCLAMATION);
}

TEST_F(LessonTest, FailedConnectGivesBackWhatItTook) {
  player->tracks.clear();  // no master track
  // AddRef returns the new count, so one less is the count without this probe, and the Release
  // below balances it. The same probe after the failed connection shows whether a reference was
  // left behind.
  const ULONG before = player->AddRef() - 1;
  player->Release();
  auto doc = NewDoc();
  EXPECT_EQ(Connect(*doc), E_FAIL);
  const ULONG after = player->AddRef() - 1;
  player->Release();
  EXPECT_EQ(after, before);
  // With one interface refused, the player's own error code is expected instead of the general
  // E_FAIL, and the document must not count itself as connected.
  player->refused.push_back(IMPPorts::kIid);
  EXPECT_EQ(Connect(*doc), E_NOINTERFACE);
  EXPECT_FALSE(doc->IsConnected());
}

TEST_F(LessonTest, SettingsAcceptOnlyTheirValues) {
  struct Case {
    DWORD steps, keys, display;
    // The first row is taken as it stands. In the second, 2, 64 and 2 are all refused and become
    // 1, 88 and 0. The third shows that 49 is an accepted key count.
    int wantSteps, wantKeys, wantDisplay;
  } cases[] = {{3, 61, 1, 3, 61, 1}, {2, 64, 2, 1, 88, 0}, {1, 49, 0, 1, 49, 0}};
  for (const Case& c : cases) {
    registry::WriteDword(HKEY_CURRENT_USER, lesson::kLessonSettingsKey, "KB_Steps", c.steps);
    registry::WriteDword(HKEY_CURRENT_USER, lesson::kLessonSettingsKey, "KB_Keys", c.keys);
    registry::WriteDword(HKEY_CURRENT_USER, lesson::kLessonSettingsKey, "Display_Type", c.display);
    // The values are checked without connecting, so they are read when the document is made. It is
    // destroyed at the end of each pass, and the next one reads the newly written values.
    auto doc = NewDoc();
    EXPECT_EQ(doc->Steps(), c.wantSteps);
    EXPECT_EQ(doc->Keys(), c.wantKeys);
    EXPECT_EQ(doc->DisplayType(), c.wantDisplay);
    EXPECT_EQ(doc->StopPos(), 120);
    EXPECT_EQ(doc->ResvPos(), 480);
  }
  EXPECT_EQ(registry::ReadDword(HKEY_LOCAL_MACHINE, lesson::kSharedSettingsKey, "ResvPos"), 480u)
      << "the shared defaults are stored by the holder";
}

TEST_F(LessonTest, LessonStateRoundTripsAndOtherSignaturesAreIgnored) {
  auto doc = NewDoc();
  doc->SetPartChannels(3, 1, 2, -1);
  com::ComPtr<IStream> stream;
  ASSERT_EQ(storage::CreateMemoryStream(stream.Put()), S_OK);
  ASSERT_EQ(doc->Save(stream.Get(), TRUE), S_OK);
  ULONGLONG size = 0;
  // Origin 1 means the current position, so seeking by zero reports how many bytes Save wrote to
  // the fresh stream. Of the 28, the signature takes 8, which leaves room for five 32-bit values.
  ASSERT_EQ(stream->Seek(0, 1, &size), S_OK);
  EXPECT_EQ(size, 28u);
  stream->Seek(0, 0, nullptr);
  auto loaded = NewDoc();
  ASSERT_EQ(loaded->Load(stream.Get()), S_OK);
  EXPECT_TRUE(loaded->SavedStatePending());
  EXPECT_EQ(loaded->SavedDisplayType(), 0);
  int m, r, l, p;
  loaded->GetSavedPartChannels(&m, &r, &l, &p);
  EXPECT_EQ((std::vector<int>{m, r, l, p}), (std::vector<int>{3, 1, 2, -1}));

  com::ComPtr<IStream> other;
  ASSERT_EQ(storage::CreateMemoryStream(other.Put()), S_OK);
  // The signature differs in its last digit only, and the rest of the array is zero. Load still
  // succeeds, since a foreign signature means there is no state to take and is not an error.
  const char bytes[28] = "LESSON02";
  other->Write(bytes, sizeof bytes, nullptr);
  other->Seek(0, 0, nullptr);
  auto ignoring = NewDoc();
  EXPECT_EQ(ignoring->Load(other.Get()), S_OK);
  EXPECT_FALSE(ignoring->SavedStatePending());

  com::ComPtr<IStream> cut;
  ASSERT_EQ(storage::CreateMemoryStream(cut.Put()), S_OK);
  // The length is given explicitly because the literal contains null bytes. Eight signature bytes
  // and one whole 32-bit value leave two bytes of the next, so Load must fail without keeping a
  // partial state.
  cut->Write("LESSON01\0\0\0\0\1\0", 14, nullptr);  // stops inside the melody channel
  cut->Seek(0, 0, nullptr);
  auto truncated = NewDoc();
  EXPECT_EQ(truncated->Load(cut.Get()), E_FAIL);
  EXPECT_FALSE(truncated->SavedStatePending());
}

// Builds the priority as a four-byte array: a leading 3, then the three entries. The returned
// VARIANT owns the array, so the caller must clear it.
VARIANT PriorityValue(BYTE a, BYTE b, BYTE c) {
  SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, 4);
  BYTE* bytes = nullptr;
  SafeArrayAccessData(array, reinterpret_cast<void**>(&bytes));
  bytes[0] = 3;
  bytes[1] = a;
  bytes[2] = b;
  bytes[3] = c;
  // An array that is still locked cannot be destroyed, so a later VariantClear depends on this
  // call.
  SafeArrayUnaccessData(array);
  VARIANT v{};
  v.vt = VT_ARRAY | VT_UI1;
  v.parray = array;
  return v;
}

TEST_F(LessonTest, PriorityIsSwappedForTheLessonAndRestored) {
  VARIANT start = PriorityValue(3, 2, 1);
  player->SetProjectValue(PART_PRIORITY, start);
  // The player has made its own copy, so this one can go.
  VariantClear(&start);
  auto doc = NewDoc();
  ASSERT_EQ(Connect(*doc), S_OK);
  ASSERT_TRUE(doc->ApplyLessonPriority());
  DWORD list[3];
  ASSERT_TRUE(doc->ReadPriority(list));
  // The last two entries change places: 3, 2, 1 becomes 3, 1, 2.
  EXPECT_EQ((std::vector<DWORD>(list, list + 3)), (std::vector<DWORD>{3, 1, 2}));
  doc->MPDisconnect();
  // Disconnecting puts the old order back; the document connects again so that it can read the
  // value from the player.
  ASSERT_EQ(Connect(*doc), S_OK);
  ASSERT_TRUE(doc->ReadPriority(list));
  EXPECT_EQ((std::vector<DWORD>(list, list + 3)), (std::vector<DWORD>{3, 2, 1}));
}

TEST_F(LessonTest, MissingPriorityIsCreated) {
  auto doc = NewDoc();
  ASSERT_EQ(Connect(*doc), S_OK);
  EXPECT_TRUE(doc->ApplyLessonPriority());
  DWORD list[3];
  ASSERT_TRUE(doc->ReadPriority(list));
  // With nothing stored, the result equals 1, 2, 3 with its last two entries exchanged.
  EXPECT_EQ((std::vector<DWORD>(list, list + 3)), (std::vector<DWORD>{1, 3, 2}));
}

TEST_F(LessonTest, NotificationsBecomeLessonNotices) {
  auto doc = NewDoc();
  TestView view;
  ASSERT_EQ(Connect(*doc), S_OK);
  doc->SetView(&view);
  auto msg = [](const GUID& type, DWORD value = 0, DWORD flags = 0, _MPDATA_TYPE kind = MPDATA_TRACK) {
    tagMPMSG m = InitMPMsg();
    m.guidType = type;
    m.dwValue = value;
    m.dwFlags = flags;
    m.eType = kind;
    // No part has been assigned, so track 99 belongs to none, and its deletion below gives no
    // notice.
    m.SrcId.dwTrackID = 99;
    return m;
  };
  // The rows run in order on one document, and the transport rows depend on the flags of the row
  // before. Going from 0x1 to 0x3 gives nothing, a second 0x3 gives 6, and falling back to 0x1
  // gives 7. Code 0 stands for no notice.
  struct Case {
    const char* what;
    tagMPMSG message;
    int code;
  } cases[] = {
      {"host setting", msg(MPMSG_SETUP_SENT), 21},
      {"transpose", msg(MPMSG_TRANSPOSE_CHANGED), 10},
      {"thru", msg(MPMSG_TIME_CONTEXT_CHANGED), 19},
      {"guide channel", msg(GUIDE_CHANNEL), 17},
      {"priority", msg(PART_PRIORITY), 18},
      {"play", msg(MPMSG_TRANSPORT_CHANGED, 0x1), 2},
      {"record rises", msg(MPMSG_TRANSPORT_CHANGED, 0x3), 0},
      {"record continues", msg(MPMSG_TRANSPORT_CHANGED, 0x3), 6},
      {"record ends", msg(MPMSG_TRANSPORT_CHANGED, 0x1), 7},
      {"loop on", msg(MPMSG_TRANSPORT_CHANGED, 0x11), 8},
      {"loop off", msg(MPMSG_TRANSPORT_CHANGED, 0x1), 9},
      {"stop", msg(MPMSG_TRANSPORT_CHANGED, 0x0), 3},
      {"jump back", msg(MPMSG_TRANSPORT_CHANGED, 0x8), 4},
      {"track flag 2000", msg(MPMSG_DATA_CHANGED, 0, 0x2000), 12},
      {"track flag 1000", msg(MPMSG_DATA_CHANGED, 0, 0x1000), 13},
      {"track inserted", msg(MPMSG_DATA_CHANGED, 0, MPFLAG_INSERTED), 0},
      {"other track deleted", msg(MPMSG_DATA_CHANGED, 0, MPFLAG_DELETED), 0},
      {"track changed", msg(MPMSG_DATA_CHANGED, 0, MPFLAG_CHANGED | 0x80), 10},
      {"track renamed", msg(MPMSG_DATA_CHANGED, 0, MPFLAG_CHANGED), 14},
      {"block", msg(MPMSG_DATA_CHANGED, 0, 0, MPDATA_BLOCK), 15},
      {"event", msg(MPMSG_DATA_CHANGED, 0, 0, MPDATA_EVENT), 16},
      {"undo", msg(MPMSG_UNDO_CHANGED), 20},
      {"other", msg(MPMSG_TEMPO_CHANGED), 0},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    view.notices.clear();
    doc->MPNotify(&c.message);
    if (c.code == 0) {
      EXPECT_TRUE(view.notices.empty());
    } else {
      ASSERT_EQ(view.notices.size(), 1u);
      EXPECT_EQ(view.notices[0].first, c.code);
    }
  }
  doc->SetClosing(true);
  view.notices.clear();
  tagMPMSG undo = msg(MPMSG_UNDO_CHANGED);
  doc->MPNotify(&undo);
  EXPECT_TRUE(view.notices.empty()) << "a closing page gets no notices";
}

TEST_F(LessonTest, SongBatchesGiveThePartsToTheLessonOnce) {
  player->AddTrack(1, 2, 1, {Note(60, 1000)});
  auto doc = NewDoc();
  TestView view;
  StartLesson(*doc, view, 2, -1, -1);
  // Channel 2 is now both the melody and the guide channel, so a note on it matches two reasons
  // for removal.
  doc->SetGuideChannel(2);  // also a part channel: removed once all the same
  FakeEventList list({Note(60, 1000, 240, 100, 2), Note(64, 1000, 240, 100, 5), Note(62, 1000, 240, 100, 2)});
  auto window = Window(lesson::kBatchSong);
  ASSERT_EQ(doc->MPProcess(&list, &window), S_OK);
  EXPECT_EQ(list.deletes, 2);
  EXPECT_EQ(view.keyboard.partEvents, 2) << "each part note reaches the keyboard once";
  // One event left also shows that nothing was inserted in place of the two removed.
  ASSERT_EQ(list.Remaining().size(), 1u);
  EXPECT_EQ(list.Remaining()[0].byPost1, 64);

  doc->SetReloading(true);
  list.Reset({Note(60, 1000, 240, 100, 2)});
  ASSERT_EQ(doc->MPProcess(&list, &window), S_OK);
  EXPECT_EQ(list.deletes, 0) << "while reloading, batches pass untouched";
}

} // namespace
} // namespace lessontest

namespace lessontest {
namespace {

TEST(LessonNotice, PostedBlocksReachTheWindowAndFailedOnesAreFreed) {
  auto target = std::make_shared<sys::FakeMessageTarget>();
  const sys::HWND window = sys::RegisterMessageTarget(target);
  tagMPMSG message = InitMPMsg();
  message.dwValue = 0x11;
  ASSERT_TRUE(lesson::PostNoticeBlock(window, 8, message));
  const auto posted = target->Messages();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].message, lesson::WM_COMMAND);
  EXPECT_EQ(posted[0].wParam, lesson::kCmdNotice);
  // The lParam carries the block, with the code and a copy of the message in it.
  auto block = lesson::TakeNoticeBlock(posted[0].lParam);
  EXPECT_EQ(block->code, 8);
  EXPECT_EQ(block->message.dwValue, 0x11u);
  sys::UnregisterMessageTarget(window);
  // The handle is no longer registered, so posting must report failure.
  EXPECT_FALSE(lesson::PostNoticeBlock(window, 8, message)) << "the window has gone";
}

} // namespace
} // namespace lessontest
