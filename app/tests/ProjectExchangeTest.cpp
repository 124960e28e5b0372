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

} // namespace
} // namespace app
