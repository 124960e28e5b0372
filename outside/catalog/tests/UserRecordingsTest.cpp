// The content window's clean-up commands over a song's player: the user's recording MIDI set
// (tracks 49 to 64) or recording audio set (65 to 80) loses its blocks in one undo step, every
// other track keeps its own; and the help page a page plug-in's registration names.
#include "outside/catalog/PluginHelp.h"
#include "outside/catalog/UserRecordings.h"
#include "platform/registry/Registry.h"
#include "platform/registry/tests/TestHome.h"
#include "platform/sys/tests/TestFolder.h"
#include "player/tests/FakePlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace outside {
namespace {

/// A song whose blocks can be deleted; the undo steps opened and kept are recorded.
class DeletingPlayer final : public player::testing::FakePlayer {
 public:
  HRESULT MPLock(DWORD mode, LPCOLESTR undoName) override {
    if (mode == 1 && undoName) steps.emplace_back(undoName);
    return FakePlayer::MPLock(mode, undoName);
  }
  HRESULT MPUnlock(DWORD flags) override {
    kept.push_back(flags);
    return FakePlayer::MPUnlock(flags);
  }
  // As the song's walk does, blocks of the kinds the filter names only (all blocks here are
  // normal ones).
  HRESULT MPGetFirst(tagMPID* id, _MPDATA_TYPE type, void* info, DWORD* cursor, DWORD filter) override {
    if (type == MPDATA_BLOCK && !(filter & 2)) return id->dwBlockID = 0, *cursor = 0, S_OK;
    return FakePlayer::MPGetFirst(id, type, info, cursor, filter);
  }
  HRESULT MPDelete(_MPDATA_TYPE type, tagMPID* id) override {
    if (type != MPDATA_BLOCK || !id || locks == unlocks) return E_FAIL;
    if (id->dwBlockID == refusedBlock) return E_ACCESSDENIED;
    for (player::testing::SongTrack& track : tracks)
      if (track.id == id->dwTrackID && std::erase_if(track.blocks, [&](const auto& b) { return b.id == id->dwBlockID; }))
        return S_OK;
    return MPE_NO_ITEM;
  }
  /// The number of blocks the track numbered `number` has.
  std::size_t BlocksOf(DWORD number) const {
    for (const player::testing::SongTrack& track : tracks)
      if (track.info.dwTrackNumber == number) return track.blocks.size();
    return 0;
  }
  /// Adds a track numbered `number` of `kind` with two blocks.
  void AddRecordingTrack(DWORD number, DWORD kind) {
    player::testing::SongTrack& track = AddTrack(number, 0, 0);
    track.info.dwKind = kind;
    player::testing::SongBlock second = track.blocks.front();
    second.id += 1;
    track.blocks.push_back(second);
    for (player::testing::SongBlock& block : track.blocks) block.info.dwKind = 2;
  }

  std::vector<std::wstring> steps;
  std::vector<DWORD> kept;
  DWORD refusedBlock = 0;
};

TEST(UserRecordings, EachCommandDeletesTheBlocksOfItsRecordingSetOnlyInOneUndoStep) {
  struct Case {
    const char* name;
    UserRecordings which;
    const wchar_t* step;
    std::vector<DWORD> emptied;  ///< the track numbers whose blocks go
  };
  const Case cases[] = {
      {"MIDI", UserRecordings::Midi, L"Delete User MIDI", {49, 64}},
      {"audio", UserRecordings::Audio, L"Delete User Audio", {65, 80}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    com::ComPtr<DeletingPlayer> player = com::MakeObject<DeletingPlayer>();
    // The song's sets: MIDI 1 to 32, audio 33 to 48, the recording sets, the partners' audio;
    // an audio track among the MIDI numbers is none of the recordings.
    for (DWORD number : {1u, 32u, 49u, 64u}) player->AddRecordingTrack(number, 2);
    for (DWORD number : {33u, 48u, 65u, 80u, 81u}) player->AddRecordingTrack(number, 4);
    player->AddRecordingTrack(50, 4);
    EXPECT_EQ(DeleteUserRecordings(*player, c.which), S_OK);
    for (DWORD number : {1u, 32u, 33u, 48u, 49u, 50u, 64u, 65u, 80u, 81u}) {
      SCOPED_TRACE(number);
      const bool emptied = std::ranges::count(c.emptied, number) > 0;
      EXPECT_EQ(player->BlocksOf(number), emptied ? 0u : 2u);
    }
    EXPECT_EQ(player->steps, std::vector<std::wstring>{c.step});
    EXPECT_EQ(player->kept, std::vector<DWORD>{1}) << "the step is kept for undo";
    EXPECT_EQ(player->locks, player->unlocks);
  }
}

TEST(UserRecordings, ASongThatCannotBeHeldOrRefusesADeletionSaysSo) {
  com::ComPtr<DeletingPlayer> held = com::MakeObject<DeletingPlayer>();
  held->AddRecordingTrack(49, 2);
  held->lockFails = true;
  EXPECT_EQ(DeleteUserRecordings(*held, UserRecordings::Midi), E_FAIL);
  EXPECT_EQ(held->BlocksOf(49), 2u);

  com::ComPtr<DeletingPlayer> refusing = com::MakeObject<DeletingPlayer>();
  refusing->AddRecordingTrack(49, 2);
  refusing->AddRecordingTrack(50, 2);
  refusing->refusedBlock = 102;  // the first track's second block
  EXPECT_EQ(DeleteUserRecordings(*refusing, UserRecordings::Midi), E_ACCESSDENIED);
  EXPECT_EQ(refusing->BlocksOf(49), 1u) << "the block deleted before stays deleted";
  EXPECT_EQ(refusing->BlocksOf(50), 2u) << "nothing after the refusal";
  EXPECT_EQ(refusing->locks, refusing->unlocks) << "the song is given back";

  com::ComPtr<DeletingPlayer> none = com::MakeObject<DeletingPlayer>();
  none->AddRecordingTrack(1, 2);
  EXPECT_EQ(DeleteUserRecordings(*none, UserRecordings::Audio), S_OK) << "nothing to delete";
}

TEST(PluginHelp, TheRegisteredHelpFileNamesItsPageInTheHelpFolder) {
  registry::testing::TestHome home;
  sys::test::TestFolder help;
  std::ofstream(help.Path() + "/ZolmLyric.html") << "help";
  const CLSID lyrics = com::GuidLiteral("{D2085ACF-0B42-45A8-A8BB-29810A1E1A47}");
  const CLSID other = com::GuidLiteral("{17D282A3-7D2A-449C-921E-37EEBE9DC02D}");
  const std::string key = "Software\\Corvane\\Zolm\\QuickHelps";
  EXPECT_EQ(PluginHelpPage(lyrics, help.Path()), std::nullopt) << "no help file registered";
  registry::WriteString(HKEY_LOCAL_MACHINE, key, com::GuidToString(lyrics), "\\ZolmLyric.chm");
  registry::WriteString(HKEY_LOCAL_MACHINE, key, com::GuidToString(other), "ZolmChord.chm");
  EXPECT_EQ(PluginHelpPage(lyrics, help.Path()), help.Path() + "/ZolmLyric.html");
  EXPECT_EQ(PluginHelpPage(other, help.Path()), std::nullopt) << "no page for its file";
  registry::WriteString(HKEY_LOCAL_MACHINE, key, com::GuidToString(other), "..\\..");
  EXPECT_EQ(PluginHelpPage(other, help.Path()), std::nullopt) << "a name of no page";
}

} // namespace
} // namespace outside
