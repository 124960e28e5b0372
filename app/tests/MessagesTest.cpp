// Every message the song, its views and its files hand to the application reaches the user as
// a text of the program's string table, not as a bare number.
#include "app/AppStrings.h"
#include "app/tests/StartupRig.h"
#include "project/ProjectFile.h"
#include "song/AudioErrorMessages.h"
#include "song/CVelmoDoc.h"
#include "views/model/CBlockCommands.h"
#include "views/model/columns/VoiceLogic.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace app {
namespace {

using test::StartupRig;

TEST(Messages, EveryIdTheSongCanShowHasAText) {
  StartupRig rig({});
  CVelmoApp velmo(rig.shell, {}, std::filesystem::current_path().string());
  ASSERT_TRUE(velmo.InitInstance());
  song::CVelmoDoc& doc = *velmo.CurrentDocument();

  auto lastShown = [&](std::uint32_t id) {
    const auto shown = rig.boxes.Shown();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().stringId, id);
    EXPECT_FALSE(shown.back().text.empty()) << id;
    EXPECT_EQ(shown.back().text.find("Message "), std::string::npos) << shown.back().text;
    EXPECT_EQ(shown.back().caption, AppTitle());
  };
  // The audio result codes, as the recorder, the mixdown and the engine report them.
  for (const song::AudioErrorMessage& m : song::kAudioErrorMessages) {
    SCOPED_TRACE(m.code);
    ASSERT_EQ(doc.ReportAudioError(m.code), 0);
    lastShown(m.stringId);
  }
  // The editing, undo, project and view messages.
  const std::uint32_t others[] = {
      song::kStrLinkBlocksMayBeDeleted, song::kStrUnableToEditEvents, song::kStrUnableToEditLink,
      song::kStrBusy, song::kStrUnableToEdit, song::kStrFailedToUndo, song::kStrFailedToRedo,
      song::kStrOutOfMemory, project::kFailedToWriteFile, views::kStrUnableToEditLinkBlock,
      views::kToneGeneratorsDifferMessage,
  };
  for (const std::uint32_t id : others) {
    SCOPED_TRACE(id);
    doc.Services().ShowMessage(id, song::kMbIconWarning);
    lastShown(id);
  }
  velmo.ExitInstance();
}

} // namespace
} // namespace app
