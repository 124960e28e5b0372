// A plug-in's project exchange through the song's host actions, in the program: the song's
// user part is saved into the plug-in's storage and read back from it.
#include "app/tests/StartupRig.h"
#include "platform/storage/MemoryStream.h"
#include "platform/storage/StorageApi.h"
#include "player/PlayerInterfaces.h"
#include "pluginhost/CPluginManager.h"
#include "project/StorageIo.h"
#include "song/CVelmoDoc.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace app {
namespace {

using test::StartupRig;

// A new exchange storage over `stream` (made when null).
com::ComPtr<IStorage> ExchangeStorage(com::ComPtr<IStream>& stream) {
  com::ComPtr<IStorage> exchange;
  if (!stream) storage::CreateMemoryStream(stream.Put());
  storage::StgCreateDocfileOnStream(stream.Get(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, exchange.Put());
  return exchange;
}

// The program started, its song's host actions at hand.
class PluginProjectExchange : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_velmo.InitInstance());
    m_doc = m_velmo.CurrentDocument();
    ASSERT_EQ(m_doc->PluginManager()->QueryInterface(IHostActions::kIid, m_actions.PutVoid()), S_OK);
  }
  void TearDown() override {
    m_actions.Reset();  // the song's plug-in manager goes with the program
    m_velmo.ExitInstance();
  }

  StartupRig m_rig{{}};
  CVelmoApp m_velmo{m_rig.shell, {}, std::filesystem::current_path().string()};
  song::CVelmoDoc* m_doc = nullptr;
  com::ComPtr<IHostActions> m_actions;
};

TEST_F(PluginProjectExchange, SavesTheSongIntoThePluginsStorageAndLoadsItBack) {
  com::ComPtr<IStream> stream;
  com::ComPtr<IStorage> exchange = ExchangeStorage(stream);
  ASSERT_TRUE(exchange);
  m_doc->RestoredPlayer().thru.words[1] = 5;
  ASSERT_EQ(m_actions->TransferProjectStorage(exchange.Get(), 1, 1), S_OK);
  EXPECT_TRUE(project::OpenChildStream(exchange.Get(), L"Seq")) << "the song's settings";
  EXPECT_TRUE(project::OpenChildStream(exchange.Get(), L"ThruSettings"));

  m_doc->RestoredPlayer().thru.words[1] = 9;
  ASSERT_EQ(m_actions->TransferProjectStorage(exchange.Get(), 0, 0), S_OK);
  EXPECT_EQ(m_doc->Player().thru.words[1], 5u) << "read back from the storage";
}

TEST_F(PluginProjectExchange, ALoadedExchangeTransposesAndScalesTheTempoAsTheSavedSongDid) {
  com::ComPtr<IStream> stream;
  com::ComPtr<IStorage> exchange = ExchangeStorage(stream);
  ASSERT_TRUE(exchange);
  ASSERT_TRUE(m_doc->SetTranspose(2));
  m_doc->SetTempoMode(song::TempoMode::Scaled);
  m_doc->SetTempo(125, true);
  ASSERT_EQ(m_actions->TransferProjectStorage(exchange.Get(), 1, 1), S_OK);
  ASSERT_TRUE(m_doc->SetTranspose(0));
  m_doc->SetTempo(100, true);

  ASSERT_EQ(m_actions->TransferProjectStorage(exchange.Get(), 0, 1), S_OK);
  EXPECT_EQ(m_doc->Player().transpose, 2) << "the song plays two semitones up";
  EXPECT_EQ(m_doc->MasterTranspose(), 2) << "what the player transposes by";
  EXPECT_EQ(m_doc->GetTempo(true), 125u);
  EXPECT_EQ(m_doc->GetTempoSettings().mode, song::TempoMode::Scaled);
}

TEST_F(PluginProjectExchange, AnExchangeThatCannotBeWrittenReportsItsFailure) {
  com::ComPtr<IStream> stream;
  com::ComPtr<IStorage> written = ExchangeStorage(stream);
  ASSERT_EQ(m_actions->TransferProjectStorage(written.Get(), 1, 1), S_OK);
  written.Reset();
  // The same bytes opened for reading only: the song's part cannot be written into them.
  com::ComPtr<IStorage> readOnly;
  ASSERT_EQ(storage::StgOpenStorageOnStream(stream.Get(), STGM_READ | STGM_SHARE_EXCLUSIVE, readOnly.Put()), S_OK);
  EXPECT_TRUE(FAILED(m_actions->TransferProjectStorage(readOnly.Get(), 1, 1)));
}

} // namespace
} // namespace app
