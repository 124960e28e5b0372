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

TEST(PluginProjectExchange, SavesTheSongIntoThePluginsStorageAndLoadsItBack) {
  StartupRig rig({});
  CVelmoApp velmo(rig.shell, {}, std::filesystem::current_path().string());
  ASSERT_TRUE(velmo.InitInstance());
  song::CVelmoDoc& doc = *velmo.CurrentDocument();
  com::ComPtr<IHostActions> actions;
  ASSERT_EQ(doc.PluginManager()->QueryInterface(IHostActions::kIid, actions.PutVoid()), S_OK);
  com::ComPtr<IStream> stream;
  ASSERT_EQ(storage::CreateMemoryStream(stream.Put()), S_OK);
  com::ComPtr<IStorage> exchange;
  ASSERT_EQ(storage::StgCreateDocfileOnStream(stream.Get(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE,
                                              exchange.Put()),
            S_OK);

  doc.RestoredPlayer().thru.words[1] = 5;
  ASSERT_EQ(actions->TransferProjectStorage(exchange.Get(), 1, 1), S_OK);
  EXPECT_TRUE(project::OpenChildStream(exchange.Get(), L"Seq")) << "the song's settings";
  EXPECT_TRUE(project::OpenChildStream(exchange.Get(), L"ThruSettings"));

  doc.RestoredPlayer().thru.words[1] = 9;
  ASSERT_EQ(actions->TransferProjectStorage(exchange.Get(), 0, 0), S_OK);
  EXPECT_EQ(doc.Player().thru.words[1], 5u) << "read back from the storage";
  actions.Reset();  // the song's plug-in manager goes with the program
  velmo.ExitInstance();
}

// A new exchange storage over `stream` (made when null).
com::ComPtr<IStorage> ExchangeStorage(com::ComPtr<IStream>& stream) {
  com::ComPtr<IStorage> exchange;
  if (!stream) storage::CreateMemoryStream(stream.Put());
  storage::StgCreateDocfileOnStream(stream.Get(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, exchange.Put());
  return exchange;
}

TEST(PluginProjectExchange, ALoadedExchangeTransposesAndScalesTheTempoAsTheSavedSongDid) {
  StartupRig rig({});
  CVelmoApp velmo(rig.shell, {}, std::filesystem::current_path().string());
  ASSERT_TRUE(velmo.InitInstance());
  song::CVelmoDoc& doc = *velmo.CurrentDocument();
  com::ComPtr<IHostActions> actions;
  ASSERT_EQ(doc.PluginManager()->QueryInterface(IHostActions::kIid, actions.PutVoid()), S_OK);
  com::ComPtr<IStream> stream;
  com::ComPtr<IStorage> exchange = ExchangeStorage(stream);
  ASSERT_TRUE(exchange);

  ASSERT_TRUE(doc.SetTranspose(2));
  doc.SetTempoMode(song::TempoMode::Scaled);
  doc.SetTempo(125, true);
  ASSERT_EQ(actions->TransferProjectStorage(exchange.Get(), 1, 1), S_OK);
  ASSERT_TRUE(doc.SetTranspose(0));
  doc.SetTempo(100, true);

  ASSERT_EQ(actions->TransferProjectStorage(exchange.Get(), 0, 1), S_OK);
  EXPECT_EQ(doc.Player().transpose, 2) << "the song plays two semitones up";
  EXPECT_EQ(doc.MasterTranspose(), 2) << "what the player transposes by";
  EXPECT_EQ(doc.GetTempo(true), 125u);
  EXPECT_EQ(doc.GetTempoSettings().mode, song::TempoMode::Scaled);
  actions.Reset();
  velmo.ExitInstance();
}

TEST(PluginProjectExchange, AnExchangeThatCannotBeWrittenReportsItsFailure) {
  StartupRig rig({});
  CVelmoApp velmo(rig.shell, {}, std::filesystem::current_path().string());
  ASSERT_TRUE(velmo.InitInstance());
  song::CVelmoDoc& doc = *velmo.CurrentDocument();
  com::ComPtr<IHostActions> actions;
  ASSERT_EQ(doc.PluginManager()->QueryInterface(IHostActions::kIid, actions.PutVoid()), S_OK);
  com::ComPtr<IStream> stream;
  com::ComPtr<IStorage> written = ExchangeStorage(stream);
  ASSERT_EQ(actions->TransferProjectStorage(written.Get(), 1, 1), S_OK);
  written.Reset();
  // The same bytes opened for reading only: the song's part cannot be written into them.
  com::ComPtr<IStorage> readOnly;
  ASSERT_EQ(storage::StgOpenStorageOnStream(stream.Get(), STGM_READ | STGM_SHARE_EXCLUSIVE, readOnly.Put()), S_OK);
  EXPECT_TRUE(FAILED(actions->TransferProjectStorage(readOnly.Get(), 1, 1)));
  actions.Reset();
  velmo.ExitInstance();
}

} // namespace
} // namespace app
