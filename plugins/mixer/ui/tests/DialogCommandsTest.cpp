// The part-select and voice commands of the mixer window over a real document and song.
#include "plugins/mixer/ui/tests/MixerUiTestSupport.h"

#include "platform/registry/Registry.h"
#include "plugins/mixer/MixerSwitchesRegistry.h"
#include "plugins/mixer/tests/DocumentRig.h"
#include "plugins/mixer/ui/dialogs/CPartSelectDlg.h"
#include "plugins/mixer/ui/voice/CVoiceNameDlg.h"
#include "plugins/mixer/ui/window/CNerbMixerView.h"
#include "pluginsdk/pages/CVoiceListDlg.h"
#include "song/CTrack.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mixerui {
namespace {

/// What the document sent through the host's output: "patch msb lsb program @port/channel" or
/// "sysex <hex bytes> @port".
class RecordingOutput final : public com::ComObject<IMPAsyncOutput> {
 public:
  // Writes each event as one line of text, so that tests can compare order and content as strings.
  // It accepts everything and takes what it needs from the event during the call.
  HRESULT MPOutput(tagMPEVENT* e, _MPASYNC_MODE) override {
    char text[64];
    if (e->eStatus == MPPATCH) {
      std::snprintf(text, sizeof text, "patch %d %d %d @%u/%u", e->byPost1, e->byPost2, e->byPost3,
                    static_cast<unsigned>(e->dwPortID), static_cast<unsigned>(e->dwCh));
      sent.push_back(text);
    } else if (e->eStatus & MPEVENT_LONG_MASK) {
      std::string bytes = "sysex";
      // The same small buffer serves each byte in turn, two hex digits after a space, so the
      // message may be longer than the buffer.
      for (DWORD i = 0; i < e->dwSize; ++i) {
        std::snprintf(text, sizeof text, " %02X", e->pData[i]);
        bytes += text;
      }
      sent.push_back(bytes + " @" + std::to_string(e->dwPortID));
    } else {
      // Events of other types are logged too, so an unexpected one still shows in the counts and
      // as the last entry.
      sent.push_back("other");
    }
    return S_OK;
  }
  std::vector<std::string> sent;
};

// A document started over a prepared song, with its output going to the recorder. The members are
// built before the constructor body runs, so the document and the recorder exist when Start
// connects them.
struct CommandRig : mixertest::DocumentRig {
  mixeruitest::ModuleResources resources;
  com::ComPtr<RecordingOutput> output = com::MakeObject<RecordingOutput>();
  com::ComPtr<mixer::CNerbMixerDocument> doc = NewDocument();

  CommandRig() {
    MakeLayoutSong();
    Start(*doc, 8, output.Get());
  }
};

// ---- Part selection ---------------------------------------------------------------------------

TEST(CPartSelectDlg, BoxesFollowTheRolesAndOkNeedsACheckedBox) {
  mixeruitest::ModuleResources resources;
  mixer::PartSelection entries;
  const std::int32_t roles[] = {0, 1, 2, 3, 4, 5, 6, 7};
  // Entry i stands for channel i and has role i, so each role is tried once and a box's index is
  // also its role.
  for (std::size_t i = 0; i < std::size(roles); ++i) entries[i] = {static_cast<std::int32_t>(i), "Part", roles[i]};
  CPartSelectDlg dialog(entries, nullptr);
  // Only roles 0 and 4 give the user a choice. Roles 1, 2, 3 and 5 are shown checked but locked,
  // and 6 and 7 get no visible box.
  const struct {
    bool visible, checked, enabled;
  } expected[] = {{true, false, true}, {true, true, false}, {true, true, false}, {true, true, false},
                  {true, true, true},  {true, true, false}, {false, false, false}, {false, false, false}};
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    QCheckBox* box = dialog.findChild<QCheckBox*>(QString::number(kPartSelectFirstBox + static_cast<int>(i)));
    // The box must be reachable by its identifier as well as by its index.
    ASSERT_EQ(box, dialog.Box(static_cast<int>(i)));
    EXPECT_EQ(!box->isHidden(), expected[i].visible);
    EXPECT_EQ(box->isChecked(), expected[i].checked);
    EXPECT_EQ(box->isEnabled(), expected[i].enabled);
  }
  dialog.Box(0)->click();
  dialog.Box(4)->click();
  // Accepting writes the roles back into `entries`, which the dialog was given at the start. The
  // two clicks swap roles: channel 0 goes from 0 to 4 and channel 4 from 4 to 0, while a locked
  // box keeps its role.
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(entries[0].role, 4) << "a checked accompaniment channel is chosen";
  EXPECT_EQ(entries[4].role, 0) << "an unchecked chosen channel goes back to the accompaniment";
  EXPECT_EQ(entries[1].role, 1);
}

TEST(CPartSelectDlg, WithNoBoxCheckedOkDoesNothing) {
  mixeruitest::ModuleResources resources;
  mixer::PartSelection entries;
  // Only this entry is filled in, so there is a single box that can make OK available.
  entries[3] = {3, "Strings", 0};
  CPartSelectDlg dialog(entries, nullptr);
  EXPECT_FALSE(dialog.OkButton()->isEnabled());
  dialog.Box(3)->click();
  EXPECT_TRUE(dialog.OkButton()->isEnabled()) << "every click evaluates OK again";
  dialog.Box(3)->click();
  // Calls accept directly, past the disabled button: the check must also hold there, leaving the
  // result and the role as they were.
  dialog.accept();
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(entries[3].role, 0);
}

TEST(PartSelectCommand, ACheckedAccompanimentChannelBecomesAGuidePart) {
  CommandRig rig;
  rig.SetTrack(1, "Piano");
  rig.SetTrack(20, "Strings");  // accompaniment on channel 4
  // The map is read from the tracks, so it has to be loaded after they are set and before the view
  // builds its layout from it.
  ASSERT_EQ(rig.doc->LoadTrackMap(), 1);
  ASSERT_EQ(rig.doc->TrackMap().GetGuidePartCount(), 1);
  CNerbMixerView view(nullptr, rig.doc.Get());
  ASSERT_TRUE(view.BuildLayout());
  EXPECT_EQ(view.MenuFor(kPartBacking).front().command, kCmdPartSelect);

  // The function plays the user inside the dialog. Boxes count channels from zero, so channel 4 is
  // Box(3) and later group 3. It returns the dialog's own result, so the command sees whether
  // accept worked.
  view.SetDialogRunners(
      [](QDialog& dialog) {
        auto& select = dynamic_cast<CPartSelectDlg&>(dialog);
        EXPECT_TRUE(select.Box(0)->isChecked());
        EXPECT_FALSE(select.Box(0)->isEnabled()) << "the song's guide part stays";
        EXPECT_FALSE(select.Box(3)->isChecked());
        EXPECT_TRUE(select.Box(1)->isHidden()) << "a channel the song does not use";
        select.Box(3)->click();
        select.accept();
        return dialog.result();
      },
      nullptr);
  view.RunCommand(kCmdPartSelect);
  // The song's own guide part plus the newly chosen channel make two; role 4 marks the one the
  // user picked.
  EXPECT_EQ(rig.doc->TrackMap().GetGuidePartCount(), 2);
  EXPECT_EQ(rig.doc->TrackMap().GetMidiGroup(3).guideRole, 4);
}

// ---- Voices -----------------------------------------------------------------------------------

/// A song whose only part is the user's recording on `channel` with the voice given.
void UserPartWithVoice(CommandRig& rig, int channel, BYTE msb, BYTE lsb, BYTE program) {
  // The map is loaded before the part is created and again afterwards, because only the second
  // load brings the new track into it.
  ASSERT_EQ(rig.doc->LoadTrackMap(), 1);
  ASSERT_EQ(rig.doc->CreatePartTrack(channel, msb, lsb, program, "My part"), 1);
  ASSERT_EQ(rig.doc->LoadTrackMap(), 1);
  ASSERT_EQ(rig.doc->TrackMap().GetGuidePartCount(), 1);
}

TEST(VoiceCommand, OkNamesTheUsersPartAndKeepsTheChoice) {
  // The first case picks row 0 in place of program 5 and gets that program's name. The second is
  // on channel 9, where the list has a single row. The third finds no name for its voice, so the
  // text is built from the program counted from one: 4 gives "PC:5".
  const struct {
    int channel;
    BYTE msb, lsb, program;
    int pickRow;  ///< program row chosen in the dialog, -1 to keep the voice
    std::size_t programRows;
    const char* name;
    const char* setting;
    DWORD settingValue;
  } cases[] = {
      {0, 0, 0, 5, 0, 128, "GrandPno", "previousGMinstrument", 0},
      {9, 127, 0, 0, -1, 1, "StandKit", "previousGMdrum", 0},
      {2, 8, 0, 4, -1, 128, "PC:5", "previousInstrument", 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CommandRig rig;
    UserPartWithVoice(rig, c.channel, c.msb, c.lsb, c.program);
    // Drops what was sent while the part was made, so that the log holds only the command's own
    // output.
    rig.output->sent.clear();
    const bool ran = ChangeGuidePartVoice(*rig.doc, 0, nullptr, [&](CVoiceNameDlg& dialog) {
      auto* programs = dialog.findChild<QListWidget*>(QString::number(pluginpages::kIdProgramList));
      EXPECT_EQ(static_cast<std::size_t>(programs->count()), c.programRows);
      if (c.pickRow >= 0) programs->setCurrentRow(c.pickRow);
      return static_cast<int>(QDialog::Accepted);
    });
    ASSERT_TRUE(ran);
    // The user's part on channel c lies on track 49 + c, and OK replaces its name "My part" with
    // the voice's name.
    EXPECT_EQ(rig.Track(49 + c.channel).Info().name, c.name);
    EXPECT_EQ(registry::ReadDword(HKEY_CURRENT_USER, mixer::MixerSettingsKey(), c.setting), c.settingValue);
    EXPECT_EQ(registry::ReadDword(HKEY_CURRENT_USER, mixer::MixerSettingsKey(), "ClickMonitor"), 0u);
    mixer::CMPEventBox voice;
    ASSERT_TRUE(rig.doc->GetMidiPartVoice(mixer::kGuidePart, 0, voice));
    ASSERT_FALSE(rig.output->sent.empty());
    // Rebuilds the expected line from the voice now stored in the document, so what sounds last
    // and what the song keeps have to agree.
    EXPECT_EQ(rig.output->sent.back(), "patch " + std::to_string(voice.Event().byPost1) + " " +
                                           std::to_string(voice.Event().byPost2) + " " +
                                           std::to_string(voice.Event().byPost3) + " @" +
                                           std::to_string(voice.Event().dwPortID) + "/" + std::to_string(c.channel))
        << "the stored voice is sent last";
    if (c.pickRow >= 0) {
      EXPECT_EQ(voice.Event().byPost3, c.pickRow);
    }
  }
}

TEST(VoiceCommand, CancelSendsTheOldVoiceAgainAndAPartWithoutVoiceGetsNoDialog) {
  CommandRig rig;
  UserPartWithVoice(rig, 0, 0, 0, 5);
  rig.output->sent.clear();
  ASSERT_TRUE(ChangeGuidePartVoice(*rig.doc, 0, nullptr, [](CVoiceNameDlg& dialog) {
    // Turned on first, so that choosing a row sends the voice at once as a preview.
    dialog.SetClickMonitor(true);
    dialog.findChild<QListWidget*>(QString::number(pluginpages::kIdProgramList))->setCurrentRow(40);
    return static_cast<int>(QDialog::Rejected);
  }));
  ASSERT_FALSE(rig.output->sent.empty());
  EXPECT_EQ(rig.output->sent.front().rfind("patch 0 0 40", 0), 0u) << "the preview";
  // The space after the 5 matters: without it a program such as 50 would match too.
  EXPECT_EQ(rig.output->sent.back().rfind("patch 0 0 5 ", 0), 0u) << "the old voice once more";
  EXPECT_EQ(rig.Track(49).Info().name, "My part");

  CommandRig plain;
  // The track exists and is a guide part, but has no voice event to change. The menu must leave
  // the command out, and a direct call must return false before any dialog runs.
  plain.SetTrack(49, "Mine");  // a user track that sets no voice
  ASSERT_EQ(plain.doc->LoadTrackMap(), 1);
  CNerbMixerView view(nullptr, plain.doc.Get());
  ASSERT_TRUE(view.BuildLayout());
  for (const MenuItem& item : view.MenuFor(kPartGuide)) EXPECT_NE(item.command, kCmdChangeVoice);
  bool asked = false;
  EXPECT_FALSE(ChangeGuidePartVoice(*plain.doc, 0, nullptr, [&](CVoiceNameDlg&) {
    asked = true;
    return 0;
  }));
  EXPECT_FALSE(asked);
}

TEST(CVoiceNameDlg, ADrumVoiceOnTheSoftSynthAlsoSendsThePartMessages) {
  CommandRig rig;
  // The extra messages need both conditions, channel 9 and the soft synth: one patch and three
  // sysex make four events. With either condition missing, only the patch goes out.
  const struct {
    DWORD channel;
    bool softSynth;
    std::size_t events;
  } cases[] = {{9, true, 4}, {3, true, 1}, {9, false, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.channel);
    // The cases share one recorder, so the log is emptied before each of them.
    rig.output->sent.clear();
    CVoiceNameDlg dialog(*rig.doc, nullptr);
    dialog.SetPart(7, c.channel, c.softSynth);
    // byPost2 is left at zero by the initialisation, which makes the voice 127, 0, 25.
    tagMPEVENT voice{};
    voice.eStatus = MPPATCH;
    voice.byPost1 = 127;
    voice.byPost3 = 25;
    EXPECT_TRUE(dialog.SendEvent(&voice));
    ASSERT_EQ(rig.output->sent.size(), c.events);
    EXPECT_EQ(rig.output->sent[0], "patch 127 0 25 @7/" + std::to_string(c.channel));
    if (c.events == 4) {
      for (int i = 1; i < 4; ++i) EXPECT_NE(rig.output->sent[i].find("@7"), std::string::npos);
      // The three messages carry the voice byte by byte in hex: 7F is 127, 00 is the zero in the
      // middle and 19 is 25. The 01, 02 and 03 before them fix the order in which they are sent.
      EXPECT_NE(rig.output->sent[1].find(" 09 01 7F"), std::string::npos) << rig.output->sent[1];
      EXPECT_NE(rig.output->sent[2].find(" 09 02 00"), std::string::npos) << rig.output->sent[2];
      EXPECT_NE(rig.output->sent[3].find(" 09 03 19"), std::string::npos) << rig.output->sent[3];
    }
  }
}

} // namespace
} // namespace mixerui
