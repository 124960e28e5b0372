// The chord-form document: the player connection, notices turned into view messages, the
// stream form and the settings.
#include "plugins/chordform/CFretchartDocument.h"

#include "platform/com/TaskMemory.h"
#include "platform/registry/Registry.h"
#include "platform/registry/tests/TestHome.h"
#include "platform/storage/MemoryStream.h"
#include "platform/sys/FakeMessageTarget.h"
#include "player/ProjectValueKeys.h"
#include "plugins/chordform/FretchartIds.h"
#include "plugins/chordform/tests/FakeChordPlayer.h"
#include "pluginsdk/PluginRegistration.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace chordform {
namespace {

using chordformtest::FakeChordPlayer;
using sys::RecordedMessage;

// Joins a real document to a fake player and a message target that records what the view would
// receive. The view is attached before each test body runs, so the recorded list starts with the
// first message the document sends.
class CFretchartDocumentTest : public ::testing::Test {
 protected:
  CFretchartDocumentTest() {
    view = sys::RegisterMessageTarget(target);
    document->SetView(view);
  }
  // One test drops the document itself, hence the null check. The view is detached before its
  // handle is unregistered, so that the document's own teardown does not address a handle that is
  // gone.
  ~CFretchartDocumentTest() override {
    if (document) document->SetView(nullptr);
    sys::UnregisterMessageTarget(view);
  }
  HRESULT Connect(_MPINITIALISE_MODE mode = MPMODE_PLAY) {
    DWORD flags = 119;
    return document->MPConnect(player->Unknown(), nullptr, mode, 0, &flags);
  }
  // The last member tells posted messages (false) from sent ones (true). Comparing whole records
  // therefore also checks how a message was delivered, not just its number and parameters.
  static RecordedMessage Posted(UINT message, WPARAM w = 0, LPARAM l = 0) {
    return {message, w, l, false};
  }
  static RecordedMessage Sent(UINT message, WPARAM w, LPARAM l) { return {message, w, l, true}; }
  // Passes clearDirty on to Save, so with the default the document counts as unchanged afterwards;
  // pass FALSE to keep its dirty state.
  std::vector<std::uint8_t> Saved(BOOL clearDirty = TRUE) {
    com::ComPtr<IStream> stream;
    EXPECT_EQ(storage::CreateMemoryStream(stream.Put()), S_OK);
    EXPECT_EQ(document->Save(stream.Get(), clearDirty), S_OK);
    std::vector<std::uint8_t> bytes;
    storage::ReadWholeStream(stream.Get(), bytes);
    return bytes;
  }
  // Returns the result of Load unchecked, because the broken stream cases expect values other than
  // S_OK.
  HRESULT LoadBytes(const std::vector<std::uint8_t>& bytes) {
    com::ComPtr<IStream> stream;
    EXPECT_EQ(storage::CreateMemoryStream(bytes, stream.Put()), S_OK);
    return document->Load(stream.Get());
  }

  // Members are built in this order and destroyed in reverse, so the test home exists before the
  // document is made and outlives it.
  registry::testing::TestHome home;
  std::shared_ptr<sys::FakeMessageTarget> target = std::make_shared<sys::FakeMessageTarget>();
  sys::HWND view = nullptr;
  com::ComPtr<FakeChordPlayer> player = com::MakeObject<FakeChordPlayer>();
  com::ComPtr<CFretchartDocument> document = com::MakeObject<CFretchartDocument>();
};

TEST_F(CFretchartDocumentTest, ConnectsForPlayingOnlyAndTellsTheView) {
  EXPECT_EQ(Connect(MPMODE_INPUT), E_FAIL);
  EXPECT_FALSE(document->IsConnected());
  EXPECT_TRUE(target->Messages().empty()) << "a refused mode changes nothing";
  EXPECT_EQ(player->NotifySinks(), 0u);

  ASSERT_EQ(Connect(), S_OK);
  EXPECT_TRUE(document->IsConnected());
  EXPECT_EQ(player->NotifySinks(), 1u);
  EXPECT_EQ(player->TimeSinks(), 1u);
  EXPECT_EQ(Connect(), E_UNEXPECTED);
  ASSERT_EQ(document->MPDisconnect(), S_OK);
  EXPECT_FALSE(document->IsConnected());
  EXPECT_EQ(player->NotifySinks(), 0u);
  // The exact list also proves that the refused mode and the second Connect sent nothing.
  // Connecting asks the view to read the project values (lParam 1), disconnecting does not.
  EXPECT_EQ(target->Messages(), (std::vector<RecordedMessage>{Sent(WM_CHORDFORM_RELOAD, 1, 1),
                                                               Sent(WM_CHORDFORM_RELOAD, 1, 0)}));
}

// AddRef and Release cancel out, so the count returned by Release is the one held before the call.
ULONG Refs(IUnknown* object) {
  object->AddRef();
  return object->Release();
}

TEST_F(CFretchartDocumentTest, TheLastReleaseWhileConnectedDisconnects) {
  const ULONG playerRefs = Refs(player->Unknown());
  ASSERT_EQ(Connect(), S_OK);
  EXPECT_GT(Refs(player->Unknown()), playerRefs);
  // This drops the test's only reference without calling MPDisconnect. The empty sink lists that
  // follow show that being registered with the player does not keep a connected document alive.
  document = nullptr;
  EXPECT_EQ(player->NotifySinks(), 0u);
  EXPECT_EQ(player->TimeSinks(), 0u);
  EXPECT_EQ(Refs(player->Unknown()), playerRefs) << "every interface given back";
}

TEST_F(CFretchartDocumentTest, ARefusedInterfaceOrSinkGivesEverythingBack) {
  const ULONG playerRefs = Refs(player->Unknown());
  for (const IID& refused : {IMPTimeConvert::kIid, IMPTimeSink::kIid}) {
    SCOPED_TRACE(com::GuidToString(refused));
    // Assigning replaces the list, so each pass refuses exactly one interface. The reference count
    // is back at its starting value after each pass, which lets the next one compare with the same
    // baseline.
    player->refused = {refused};
    EXPECT_EQ(Connect(), E_FAIL);
    EXPECT_FALSE(document->IsConnected());
    EXPECT_EQ(player->NotifySinks(), 0u);
    EXPECT_EQ(player->TimeSinks(), 0u);
    // A failed connection ends with the same message as a disconnect, so the view is told to
    // reload without project values.
    EXPECT_EQ(target->Messages().back(), Sent(WM_CHORDFORM_RELOAD, 1, 0));
    EXPECT_EQ(Refs(player->Unknown()), playerRefs);
  }
}

TEST_F(CFretchartDocumentTest, DisconnectWithoutAConnectionStillTellsTheView) {
  EXPECT_EQ(document->MPDisconnect(), S_OK);
  EXPECT_EQ(target->Messages(), (std::vector<RecordedMessage>{Sent(WM_CHORDFORM_RELOAD, 1, 0)}));
}

TEST_F(CFretchartDocumentTest, NoticesBecomeViewMessages) {
  ASSERT_EQ(Connect(), S_OK);
  const struct {
    GUID notice;
    RecordedMessage expected;
  } cases[] = {
      {MPMSG_SETUP_SENT, Posted(WM_CHORDFORM_RELOAD, 1, 0)},
      {MPMSG_DATA_CHANGED, Posted(WM_CHORDFORM_RELOAD, 0, 1)},
      {MPMSG_KEY_CHANGED, Posted(WM_CHORDFORM_RELOAD, 0, 1)},
      {MPMSG_TRANSPOSE_CHANGED, Posted(WM_CHORDFORM_TRANSPOSE)},
      {CHORD_HIGH_POSITION, Posted(WM_CHORDFORM_HIGH)},
      {CHORD_CAPO, Posted(WM_CHORDFORM_CAPO)},
  };
  // Connect has already sent a reload, so each case measures growth from its own starting count
  // and expects exactly one new message per notice.
  for (const auto& c : cases) {
    SCOPED_TRACE(com::GuidToString(c.notice));
    const std::size_t before = target->Messages().size();
    player->Notify(c.notice);
    const auto messages = target->Messages();
    ASSERT_EQ(messages.size(), before + 1);
    EXPECT_EQ(messages.back(), c.expected);
  }
  // Seven messages are recorded by now, one from Connect and six from the cases. The ignored
  // notice leaves seven and the time notice makes eight, which is why the check after detaching
  // the view expects before + 1.
  const std::size_t before = target->Messages().size();
  player->Notify(MPMSG_UNDO_CHANGED);
  EXPECT_EQ(target->Messages().size(), before) << "other notices are ignored";
  player->SendTime(480);
  EXPECT_EQ(target->Messages().back(), Posted(WM_CHORDFORM_TIME));

  document->SetView(nullptr);
  player->Notify(MPMSG_DATA_CHANGED);
  EXPECT_EQ(target->Messages().size(), before + 1) << "nothing without a view";
  document->MPDisconnect();
}

TEST_F(CFretchartDocumentTest, TheFirstHostSettingNoticeAfterALoadReadsTheProjectValues) {
  ASSERT_EQ(Connect(), S_OK);
  ASSERT_EQ(LoadBytes(Saved()), S_OK);
  player->Notify(MPMSG_SETUP_SENT);
  // The second, identical notice shows that the load has a one-time effect: lParam is 1 for the
  // first notice and 0 again for this one. Both are checked from the end of the list, so earlier
  // messages do not matter.
  player->Notify(MPMSG_SETUP_SENT);
  const auto messages = target->Messages();
  ASSERT_GE(messages.size(), 2u);
  EXPECT_EQ(messages[messages.size() - 2], Posted(WM_CHORDFORM_RELOAD, 1, 1));
  EXPECT_EQ(messages.back(), Posted(WM_CHORDFORM_RELOAD, 1, 0));
  document->MPDisconnect();
}

TEST_F(CFretchartDocumentTest, StreamMatchesTheGoldenFileAndTracksChanges) {
  // S_FALSE means unchanged and S_OK means dirty. Both are success codes, so the tests compare
  // exact values instead of using SUCCEEDED.
  EXPECT_EQ(document->IsDirty(), S_FALSE);
  document->SetSongChordForm(true);
  EXPECT_EQ(document->IsDirty(), S_OK);
  const std::vector<std::uint8_t> bytes = Saved();
  EXPECT_EQ(document->IsDirty(), S_FALSE);

  const std::string golden = std::string(ZOLM_TEST_DATA) + "/fretchart-state.golden";
  // With UPDATE_GOLDEN set to 1 the file is rewritten from the current output before it is read
  // back, so the comparison then checks nothing about the format. Use it only when the stream is
  // meant to change.
  if (const char* update = std::getenv("UPDATE_GOLDEN"); update && std::string(update) == "1")
    std::ofstream(golden, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  std::ifstream file(golden, std::ios::binary);
  const std::vector<std::uint8_t> expected{std::istreambuf_iterator<char>(file), {}};
  EXPECT_EQ(bytes, expected) << "first difference at "
                             << registry::testing::FirstDifference(
                                    std::string(bytes.begin(), bytes.end()),
                                    std::string(expected.begin(), expected.end()));
  ULONGLONG size = 0;
  EXPECT_EQ(document->GetSizeMax(&size), S_OK);
  EXPECT_EQ(size, bytes.size());

  document->SetSongChordForm(false);
  Saved(FALSE);
  EXPECT_EQ(document->IsDirty(), S_OK) << "a save that keeps the flag";
  // The golden bytes were saved with the setting on and it has just been switched off, so reading
  // true afterwards proves that Load applied the stream.
  ASSERT_EQ(LoadBytes(expected), S_OK);
  EXPECT_TRUE(document->GetSongChordForm());
}

TEST_F(CFretchartDocumentTest, BrokenStreamsChangeNothing) {
  const std::vector<std::uint8_t> good = Saved();
  // The good stream was saved before this switch and carries the setting as off. A broken variant
  // that was wrongly applied would therefore turn it off and show up in the check after each load.
  document->SetSongChordForm(true);
  std::vector<std::uint8_t> otherSchema = good;
  otherSchema[2] = 2;  // schema word of the class record
  // With the last four bytes gone, a load that read on past the class record would run out of
  // data, so S_OK shows that it stopped there.
  otherSchema.resize(otherSchema.size() - 4);
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
    HRESULT result;
  } cases[] = {
      {"empty", {}, S_FALSE},
      {"option cut short", std::vector<std::uint8_t>(good.begin(), good.end() - 2), S_FALSE},
      {"another class", {0xFF, 0xFF, 0x01, 0x00, 0x03, 0x00, 'C', 'O', 'b', 0, 0, 0, 0}, S_FALSE},
      {"another schema reads nothing further", otherSchema, S_OK},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LoadBytes(c.bytes), c.result);
    EXPECT_TRUE(document->GetSongChordForm());
  }
  EXPECT_EQ(document->Load(nullptr), E_POINTER);
  EXPECT_EQ(document->Save(nullptr, TRUE), E_POINTER);
  CLSID clsid{};
  EXPECT_EQ(document->GetClassID(&clsid), S_OK);
  EXPECT_EQ(clsid, kClsidFretchartDocument);
  CAUUID pages;
  ASSERT_EQ(document->GetPages(&pages), S_OK);
  ASSERT_EQ(pages.cElems, 1u);
  EXPECT_EQ(pages.pElems[0], kClsidFretchartPage);
  // The array in a CAUUID belongs to the caller, who must free it with CoTaskMemFree.
  CoTaskMemFree(pages.pElems);
}

TEST_F(CFretchartDocumentTest, ReadsItsSettingsFromItsRegistryKey) {
  const std::string key =
      std::string(pluginsdk::kPluginsKey) + "\\" + com::GuidToString(kClsidFretchartDocument);
  EXPECT_FALSE(document->GetSongChordForm());
  // The argument is the fallback: 200 comes back while no value is stored, and the stored 350
  // takes its place below.
  EXPECT_EQ(document->ReadDisplayOffset(kDefaultDisplayOffsetMs), 200);
  // The value 5 checks that any nonzero DWORD, not just 1, switches the setting on.
  ASSERT_EQ(registry::WriteDword(HKEY_LOCAL_MACHINE, key, kSongChordFormValue, 5), ERROR_SUCCESS);
  ASSERT_EQ(registry::WriteDword(HKEY_LOCAL_MACHINE, key, kDisplayOffsetValue, 350), ERROR_SUCCESS);
  // A second document is made after the writes, so its setting comes from the registry and not
  // from a call to SetSongChordForm.
  const auto configured = com::MakeObject<CFretchartDocument>();
  EXPECT_TRUE(configured->GetSongChordForm());
  EXPECT_EQ(configured->ReadDisplayOffset(kDefaultDisplayOffsetMs), 350);
}

} // namespace
} // namespace chordform
