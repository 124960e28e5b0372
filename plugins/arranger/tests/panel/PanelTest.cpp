// The arranger panel on the real player: its lists from the style folder and the catalogue,
// its button states, the stored choices, and Create and Delete laying and dropping the
// accompaniment with the chords the analysis writes.
#include "plugins/arranger/panel/CAaBitmapButton.h"
#include "plugins/arranger/panel/CAaComboBox.h"
#include "plugins/arranger/panel/CToggleButton.h"
#include "plugins/arranger/panel/CValueLabel.h"
#include "plugins/arranger/panel/PanelLayout.h"
#include "plugins/arranger/panel/StyleLaying.h"
#include "plugins/arranger/editor/AccompTracks.h"
#include "plugins/arranger/editor/ChordEvent.h"
#include "plugins/arranger/editor/TrackWalk.h"
#include "plugins/arranger/styles/CStyleBlk.h"
#include "plugins/arranger/tests/RecordingEventList.h"
#include "plugins/arranger/tests/panel/PanelRig.h"
#include "platform/storage/MemoryStream.h"

#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <tuple>

namespace {

using namespace arranger;
using arrangertest::kPanelBar;
using arrangertest::PanelRig;

// Reads the texts in list order, so a comparison checks the sorting as well as the content.
QStringList Items(const QComboBox* list) {
  QStringList items;
  for (int i = 0; i < list->count(); ++i) items << list->itemText(i);
  return items;
}

/// The chord events of the master block: (time, root byte, type).
std::vector<std::tuple<std::int64_t, int, int>> MasterChords(PanelRig& rig) {
  std::vector<std::tuple<std::int64_t, int, int>> chords;
  // The walk goes through the document's own editor, and a song without a master block gives an
  // empty list before any lock is taken.
  CEditor& editor = rig.doc->GetEditor();
  DWORD track = 0, block = 0;
  _MPBLOCKINFO master{};
  if (!editor.GetMasterBlock(&track, &block, &master)) return chords;
  // Held until the function returns, because the callback below reads event data through pointers
  // into the song.
  SharedSongLock lock(editor.GetSongData());
  editor.ForEachEvent(track, block, MPEVENT_LONG_MASK, [&](DWORD, const tagMPEVENT& e) {
    // The long-event mask lets other long events through too, so the status and the data are both
    // checked before bytes 4 and 5 are read as root and type. Event times count from the block's
    // start, which is why the block's own start is added to get song ticks.
    if (e.eStatus == MPMETA && IsChordEventData(e.pData, e.dwSize))
      chords.emplace_back(master.rtStart + e.rtTime, e.pData[4], e.pData[5]);
    return true;
  });
  return chords;
}

/// The shown style blocks: (start, end, section name).
std::vector<std::tuple<std::int64_t, std::int64_t, std::string>> ShownBlocks(PanelRig& rig) {
  // The result holds copies, section names included, so a list taken before an undo or a second
  // Create can still be compared after the blocks have changed.
  std::vector<std::tuple<std::int64_t, std::int64_t, std::string>> blocks;
  rig.doc->GetStyles().ForEachShown([&](const CStyleBlk& b) {
    blocks.emplace_back(b.GetTimeTop(), b.GetTimeEnd(), b.GetSectionName());
  });
  return blocks;
}

// The genre order is the point here: a plain byte comparison would put "Jazz" and "Rock" before
// "ballad", since capitals sort before small letters.
TEST(ArrangerPanel, ListsGenreFoldersWithoutRegardToCaseAndOnlyCataloguedStyles) {
  PanelRig rig;
  namespace fs = std::filesystem;
  // Drops the three genres the rig copied in. This happens before Open, so the panel's first fill
  // sees just the folders made here.
  fs::remove_all(rig.home.PathOf("Bandkit/Style"));
  for (const char* genre : {"Rock", "ballad", "Jazz"}) fs::create_directories(rig.home.PathOf(std::string("Bandkit/Style/") + genre));
  // A style file that no list entry names is still catalogued by its folder; a plain text file is not.
  fs::copy_file(std::string(ZOLM_BIN_DIR) + "/arranger/Style/Vusk/vusk-pop-44.stx",
                rig.home.PathOf("Bandkit/Style/Jazz/vusk-pop-44.stx"));
  // The temporary stream closes at the end of this statement, so the file is complete on disk
  // before the panel looks at the folder.
  std::ofstream(rig.home.PathOf("Bandkit/Style/ballad/notes.txt")) << "not a style";
  rig.NameMelodyTrack();
  rig.AddScaleMelody(8);
  CAutoAccompView* panel = rig.Open();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(Items(panel->GenreList()), QStringList({"ballad", "Jazz", "Rock"}));
  // FillStyles works on the genre now current in the list and returns whether it found a style.
  // With none found the Style list is left empty and Create goes off.
  panel->GenreList()->setCurrentIndex(0);
  EXPECT_FALSE(panel->FillStyles()) << "ballad holds no catalogued style";
  EXPECT_TRUE(panel->StyleList()->count() == 0);
  EXPECT_FALSE(panel->CreateButton()->isEnabled());
  panel->GenreList()->setCurrentIndex(1);
  EXPECT_TRUE(panel->FillStyles());
  EXPECT_EQ(panel->StyleList()->count(), 1);
}

/// Names the song's track numbered `number`.
void NameTrackNumber(PanelRig& rig, DWORD number, const wchar_t* name) {
  // The track number is not the id that MPSet needs, so the tracks are walked to find the id that
  // goes with the number.
  DWORD track = 0;
  {
    // The inner braces end this shared lock before the edit step below begins.
    SharedSongLock lock(rig.song.song.Get());
    ForEachTrack(rig.song.editor, 2, [&](DWORD id, const _MPTRACKINFO& info, const std::string&) {
      if (info.dwTrackNumber == number) track = id;
    });
  }
  rig.song.Edit([&] {
    // pszName takes a writable pointer, hence the local copy, which has to outlive the MPSet call.
    // The mask 0x200 marks the name as the field to set, so the zeros in the rest of the record
    // are not applied.
    std::wstring text(name);
    _MPTRACKINFO info{};
    info.pszName = text.data();
    tagMPID id{track, 0, 0};
    rig.song.song->MPSet(&id, MPDATA_TRACK, &info, 0x200);
  });
}

// Each row takes away one thing that arranging needs and names the tip expected for it. A fresh
// rig per row keeps one row's missing folders or named track out of the next. Zero measures stands
// for a named track without a melody block.
TEST(ArrangerPanel, CreateIsEnabledOnceTheSongCanBeArrangedAndItsTipTellsWhatTheSongLacks) {
  enum Lack { kNothing, kNoStyles, kTrack17Taken };
  const struct {
    bool named;
    int measures;
    Lack lack;
    unsigned tip;
  } cases[] = {
      {true, 8, kNothing, panel::kCreateTip},          {false, 8, kNothing, panel::kNeedsNamedTrackText},
      {true, 0, kNothing, panel::kNeedsNotesText},     {true, 8, kNoStyles, panel::kNeedsStylesText},
      {true, 8, kTrack17Taken, panel::kNeedsTracksText},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "named " << c.named << " measures " << c.measures << " lack " << c.lack);
    PanelRig rig;
    ASSERT_TRUE(rig.connected);
    if (c.named) rig.NameMelodyTrack();
    if (c.measures) rig.AddScaleMelody(c.measures);
    // Every lack is put in place before Open, because the checks read the button states and tips
    // right after the page is activated, with no refresh in between.
    if (c.lack == kNoStyles)
      for (const char* genre : {"Pop", "Shuffle", "Waltz"}) std::filesystem::remove_all(rig.home.PathOf(std::string("Bandkit/Style/") + genre));
    // Giving track 17 a name is enough for the panel to count it as taken.
    if (c.lack == kTrack17Taken) NameTrackNumber(rig, 17, L"Guitar");
    CAutoAccompView* panel = rig.Open();
    ASSERT_NE(panel, nullptr);
    // The expected state is derived from the tip: Create carries its ordinary tip exactly when it
    // can be clicked, and otherwise the tip says what is missing.
    const bool enabled = c.tip == panel::kCreateTip;
    EXPECT_EQ(panel->CreateButton()->isEnabled(), enabled);
    EXPECT_EQ(panel->CreateButton()->toolTip(), BandkitString(c.tip));
    EXPECT_FALSE(panel->DeleteButton()->isEnabled()) << "nothing is arranged yet";
    if (c.lack == kNothing) {
      for (int i = 0; i < 8; ++i) EXPECT_EQ(panel->PartButton(i)->isEnabled(), enabled) << "part " << i;
    }
  }
}

// The texts are compared exactly, with their spelling and spacing, so tidying a string in the
// resources breaks this test.
TEST(ArrangerPanel, TheStringTableHoldsTheDetectionModesBesideCreatesTips) {
  PanelRig rig;
  // One text per chord detection mode, 0 to 7, from id 22086 on.
  const char* const modes[] = {"Standard",
                               "It is light.  (The center of the major chord)",
                               "Simply  (The center of the three chord)",
                               "It is dark.  (The center of the minor chord)",
                               "Thrilingly (The center of minor 9th chord)",
                               "As being jazz.  (The center of 9th chord)",
                               "Originally  (The center of dominant chord)",
                               "It is refined.  (The center of dominant 9th chord)"};
  // The id is the base plus the mode: mode 0 reads 22086 and mode 7 reads 22093. A new string
  // placed inside that run would shift the modes after it.
  for (unsigned mode = 0; mode < 8; ++mode) EXPECT_EQ(BandkitString(22086 + mode).toStdString(), modes[mode]) << mode;
  EXPECT_EQ(BandkitString(panel::kNeedsNamedTrackText).toStdString(),
            "To create accompaniment, give the melody track a name");
  EXPECT_EQ(BandkitString(panel::kRunFailedText).toStdString(), "The arrangement failed: change the melody to try again");
}

TEST(ArrangerPanel, ShowsTheStoredIntroAndEndingChoicesAndStoresPicks) {
  PanelRig rig;
  // The choices are stored in the document before the page opens, so this checks the way from
  // settings to lists; the loop below checks the way back.
  CAutoAccompView* panel = rig.OpenWithMelody(4, kChoiceDrums, kChoiceOff);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(Items(panel->IntroList()), QStringList({"Off", "Drums", "On"}));
  EXPECT_EQ(panel->IntroList()->currentText(), "Drums");
  EXPECT_EQ(panel->EndingList()->currentText(), "Off");
  // Picking in a list stores the choice's number at once.
  const struct {
    int index;
    int stored;
  } picks[] = {{0, kChoiceOff}, {1, kChoiceDrums}, {2, kChoiceOn}};
  for (const auto& pick : picks) {
    // Setting the index from code does not count as a user's pick in Qt, so the list is also
    // closed, as it would be after a real choice, before the setting is read.
    panel->EndingList()->setCurrentIndex(pick.index);
    panel->EndingList()->hidePopup();
    EXPECT_EQ(rig.doc->GetSettings().endingChoice, pick.stored) << pick.index;
  }
}

// Follows one arrangement through Create, undo, redo and Delete. The chords in the song and the
// blocks in the document have to move together at every stage.
TEST(ArrangerPanel, CreateLaysTheStyleAndWritesChordsThatOneUndoTakesBack) {
  PanelRig rig;
  CAutoAccompView* panel = rig.OpenWithMelody(8);
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->CreateButton()->isEnabled());
  // Taken before Create, since this is the state that undo has to bring back. The root byte 0x31
  // is the one TonicRootByte gives for a major key without accidentals.
  const auto seeded = MasterChords(rig);
  ASSERT_EQ(seeded.size(), 1u) << "the key chord seed";
  EXPECT_EQ(seeded[0], std::make_tuple(std::int64_t{0}, 0x31, 0)) << "C major at the first note";

  QTest::mouseClick(panel->CreateButton(), Qt::LeftButton);
  EXPECT_EQ(panel->RunResult(), 0) << "step " << panel->RunStep();
  EXPECT_TRUE(rig.doc->IsArrangementPresent());
  EXPECT_TRUE(panel->DeleteButton()->isEnabled());
  const auto blocks = ShownBlocks(rig);
  ASSERT_FALSE(blocks.empty());
  EXPECT_EQ(std::get<0>(blocks.front()), 0);
  // Intro and ending are off in this rig, so the blocks cover the melody and nothing more: they
  // start at tick 0 and end at 8 * 3840 = 30720. The loop below then rules out gaps and overlaps
  // between neighbours.
  EXPECT_EQ(std::get<1>(blocks.back()), 8 * kPanelBar);
  for (std::size_t i = 1; i < blocks.size(); ++i) EXPECT_EQ(std::get<0>(blocks[i]), std::get<1>(blocks[i - 1]));
  const auto chords = MasterChords(rig);
  ASSERT_GE(chords.size(), 2u);
  for (std::size_t i = 1; i < chords.size(); ++i) {
    // Times must rise strictly, so two chords can never share a tick. Root and type are compared
    // as a pair, because a change of type alone is a real chord change.
    EXPECT_LT(std::get<0>(chords[i - 1]), std::get<0>(chords[i]));
    EXPECT_NE(std::make_pair(std::get<1>(chords[i - 1]), std::get<2>(chords[i - 1])),
              std::make_pair(std::get<1>(chords[i]), std::get<2>(chords[i])))
        << "no chord twice in a row";
  }

  // One undo takes the step back: the seed returns and every laid block is hidden.
  ASSERT_EQ(rig.song.doc.Undo(), true);
  // The whole list is compared with the seed, so a chord left behind by the undone step would show
  // up here.
  EXPECT_EQ(MasterChords(rig), seeded);
  EXPECT_TRUE(ShownBlocks(rig).empty());
  ASSERT_EQ(rig.song.doc.Redo(), true);
  EXPECT_EQ(MasterChords(rig), chords);
  EXPECT_EQ(ShownBlocks(rig).size(), blocks.size());

  // Delete is clicked after the redo, so it also shows that a redone arrangement can be removed
  // like a freshly made one.
  QTest::mouseClick(panel->DeleteButton(), Qt::LeftButton);
  EXPECT_FALSE(rig.doc->IsArrangementPresent());
  EXPECT_FALSE(panel->DeleteButton()->isEnabled());
}

TEST(ArrangerPanel, ASecondCreateLaysTheKeptScenesAgainWithoutTheJob) {
  PanelRig rig;
  CAutoAccompView* panel = rig.OpenWithMelody(8);
  ASSERT_NE(panel, nullptr);
  panel->OnCreateAccomp();
  ASSERT_EQ(panel->RunResult(), 0);
  // These copies are taken after the first run and are what the second run must reproduce.
  const auto blocks = ShownBlocks(rig);
  const auto chords = MasterChords(rig);
  ASSERT_FALSE(blocks.empty());
  panel->SetStepTimeout(1);  // a job that ran would fail now
  panel->OnCreateAccomp();
  // With the timeout cut to 1, reaching step 13 with result 0 means the run got there without
  // waiting for the job.
  EXPECT_EQ(panel->RunStep(), 13);
  EXPECT_EQ(panel->RunResult(), 0);
  EXPECT_EQ(ShownBlocks(rig), blocks);
  EXPECT_EQ(MasterChords(rig), chords) << "the chords written once stay, none added";
}

TEST(ArrangerPanel, ASavedAndReopenedProjectPlaysTheSameEvents) {
  PanelRig rig;
  ASSERT_NE(rig.Arrange(8), nullptr);
  // Both documents go through the same function, so they get the same range and the same windows:
  // 30720 ticks in steps of 480 make 64 windows. Notes are reduced to time, channel, key and
  // velocity, which can be compared across documents.
  const auto play = [](CAutoAccompDocument& doc) {
    arrangertest::RecordingEventList sink;
    PanelRig::PlayWindows(doc, 8 * kPanelBar, sink);
    std::vector<std::tuple<std::int64_t, DWORD, int, int>> notes;
    for (const tagMPEVENT& e : sink.NoteOns()) notes.emplace_back(e.rtTime, e.dwCh, e.byPost1, e.byPost2);
    return notes;
  };
  const auto played = play(*rig.doc);
  // Guards the final comparison, which two silent documents would also pass.
  ASSERT_GT(played.size(), 50u);
  com::ComPtr<IStream> stream;
  ASSERT_EQ(storage::CreateMemoryStream(stream.Put()), S_OK);
  ASSERT_EQ(rig.doc->Save(stream.Get(), TRUE), S_OK);
  std::vector<std::uint8_t> saved;
  // The bytes are copied out of the stream, so the reopened document loads from a stream of its
  // own and shares nothing with the saved one.
  storage::ReadWholeStream(stream.Get(), saved);
  // The order matters: the page was handed the document as its object, so it is closed first, then
  // the document is disconnected, then released. The rig's destructor copes with this, as Close
  // returns early without a page and the disconnect is skipped for an empty pointer.
  rig.Close();
  rig.doc->MPDisconnect();
  rig.doc.Reset();  // the one arranger of the user goes with the project

  auto reopened = com::MakeObject<CAutoAccompDocument>();
  DWORD flags = 0;
  ASSERT_EQ(reopened->MPConnect(rig.song.manager.GetUnknown(), nullptr, MPMODE_PLAY, 0, &flags), S_OK);
  com::ComPtr<IStream> back;
  ASSERT_EQ(storage::CreateMemoryStream(saved, back.Put()), S_OK);
  ASSERT_EQ(reopened->Load(back.Get()), S_OK);
  // The chords are events in the song's master block, and the song stayed open in the rig, so the
  // new document picks them up from there before it plays.
  reopened->ReadChordEvents();
  EXPECT_EQ(play(*reopened), played);
  // The rig's destructor disconnects its own document only, so this one has to be disconnected
  // here while the song is still alive.
  reopened->MPDisconnect();
}

// The document reacts inside the edit itself, while the panel's part waits in the Qt event queue.
// The checks before sendPostedEvents see the first half alone.
TEST(ArrangerPanel, AKeyChangeDeclaresTheArrangementOutOfDateAndThePanelRebuildsOnce) {
  PanelRig rig;
  CAutoAccompView* panel = rig.Arrange(8);
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(rig.song.AddKeySignature(0, 1, false));
  EXPECT_FALSE(rig.doc->IsArrangementPresent()) << "cleared at once";
  EXPECT_TRUE(ShownBlocks(rig).empty());
  EXPECT_TRUE(rig.doc->IsInvalidated());
  ASSERT_TRUE(rig.song.AddKeySignature(4 * kPanelBar, 2, false));  // no second rebuild is asked for
  // Delivers just the events posted to the panel, at once and without running an event loop. The
  // invalidated mark stays set until the panel has handled them.
  QCoreApplication::sendPostedEvents(panel);
  EXPECT_FALSE(rig.doc->IsInvalidated());
  EXPECT_FALSE(panel->DeleteButton()->isEnabled());
  EXPECT_TRUE(panel->CreateButton()->isEnabled()) << "rebuilt from the song";
  // Clearing the arrangement does not leave channel 10 without a track.
  EXPECT_NE(rig.doc->GetEditor().GetChTrk(10), 0u);
}

TEST(ArrangerPanel, AClickOnALabelOpensItsListAndClosingStoresThePick) {
  PanelRig rig;
  CAutoAccompView* panel = rig.OpenWithMelody(4);
  ASSERT_NE(panel, nullptr);
  CValueLabel* label = panel->Label(panel::kEndingLabel);
  ASSERT_NE(label, nullptr);
  QTest::mouseClick(label, Qt::LeftButton);
  // The click only queues the opening, so the list is not up until the panel's posted events are
  // delivered. From then on the list and the label trade places: one is shown while the other is
  // hidden.
  QCoreApplication::sendPostedEvents(panel);
  EXPECT_TRUE(panel->EndingList()->isVisible());
  EXPECT_FALSE(label->isVisible());
  panel->EndingList()->setCurrentIndex(1);
  panel->EndingList()->hidePopup();
  EXPECT_FALSE(panel->EndingList()->isVisible());
  EXPECT_TRUE(label->isVisible());
  EXPECT_EQ(rig.doc->GetSettings().endingChoice, kChoiceDrums);
}

TEST(ArrangerPanel, TrackChangesAreQueuedForThePanelAndAnnouncedOnce) {
  PanelRig rig;
  CAutoAccompView* panel = rig.OpenWithMelody(4);
  ASSERT_NE(panel, nullptr);
  // Works off whatever opening the panel and adding the melody had queued, so the counts below
  // start from an empty list.
  QCoreApplication::sendPostedEvents(panel);
  const DWORD track = rig.doc->GetEditor().GetTrkPos(5);
  // The message goes straight to the document and the song itself is not changed, which gives the
  // test full control over the field bits.
  const auto change = [&](DWORD fields) {
    tagMPMSG message{};
    message.guidType = MPMSG_DATA_CHANGED;
    message.eType = MPDATA_TRACK;
    message.dwFlags = MPFLAG_CHANGED | fields;
    message.SrcId.dwTrackID = track;
    rig.doc->MPNotify(&message);
  };
  // One message makes one item however many field bits it carries, and the name bit decides its
  // kind here even though the channel bit is set too.
  change(0x200 | 0x20);  // name and channel: one item, a name change
  change(0x10);          // the port
  ASSERT_EQ(rig.doc->TrackChanges().size(), 2u);
  EXPECT_EQ(rig.doc->TrackChanges()[0].kind, kTrackNameChanged);
  EXPECT_EQ(rig.doc->TrackChanges()[1].kind, kTrackPlaceChanged);
  QCoreApplication::sendPostedEvents(panel);
  EXPECT_TRUE(rig.doc->TrackChanges().empty()) << "the panel worked them off";
  // The announcement must be armed again once the panel has emptied the queue. If it were not,
  // this item would stay in the list after the next delivery.
  change(0x200);
  EXPECT_EQ(rig.doc->TrackChanges().size(), 1u) << "announced again after the panel handled the first";
  QCoreApplication::sendPostedEvents(panel);
  EXPECT_TRUE(rig.doc->TrackChanges().empty());
}

TEST(ArrangerPanel, TipsRestWhileTheSongPlays) {
  PanelRig rig;
  CAutoAccompView* panel = rig.OpenWithMelody(4);
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->TipsActive());
  tagMPMSG transport{};
  transport.guidType = MPMSG_TRANSPORT_CHANGED;
  // The value 0 sits between 1 and 3 so that the tips are seen going off, coming back and going
  // off again.
  for (const auto& [value, active] : {std::pair{DWORD{1}, false}, std::pair{DWORD{0}, true}, std::pair{DWORD{3}, false}}) {
    transport.dwValue = value;
    rig.doc->MPNotify(&transport);
    EXPECT_EQ(panel->TipsActive(), active) << value;
  }
}

TEST(ArrangerPanel, AMelodyOfAThousandMeasuresNeverStartsTheJobAndTheRunFails) {
  PanelRig rig;
  rig.NameMelodyTrack();
  // Two notes are enough to span the range: the second starts at 1000 * 3840 = 3840000, the first
  // tick of measure 1001, which is the last measure of the block.
  const DWORD block = rig.song.AddBlock(0, 1001 * kPanelBar);
  rig.song.AddNote(block, 0, 60, 900);
  rig.song.AddNote(block, 1000 * kPanelBar, 62, 900);
  CAutoAccompView* panel = rig.Open();
  ASSERT_NE(panel, nullptr);
  // Shortens the wait, since the run is expected to end by giving up.
  panel->SetStepTimeout(200);
  EXPECT_FALSE(panel->RunArrangement());
  EXPECT_EQ(panel->RunResult(), 1);
  EXPECT_TRUE(ShownBlocks(rig).empty());
  // The run was started directly and not by a click, so the buttons are brought up to date by hand
  // before they are read.
  panel->UpdateButtons();
  EXPECT_FALSE(panel->CreateButton()->isEnabled());
  EXPECT_EQ(panel->CreateButton()->toolTip(), BandkitString(panel::kRunFailedText));
}

TEST(ArrangerPanel, PaintsItsBackgroundCaptionsAndPartButtonFacesByState) {
  PanelRig rig;
  CAutoAccompView* panel = rig.OpenWithMelody(4);
  ASSERT_NE(panel, nullptr);
  const QImage background = BandkitPicture(panel::kBackgroundPicture);
  // The picture is 166 rows high and the panel 190, so the lowest 24 rows show the plain
  // background colour; row 186 below is one of them.
  ASSERT_EQ(background.size(), QSize(233, 166));
  QImage grabbed = panel->grab().toImage();
  ASSERT_EQ(grabbed.size(), QSize(233, 190));
  // Below the picture, between the two buttons: the background colour.
  EXPECT_EQ(grabbed.pixelColor(120, 186), QColor(231, 234, 241));
  EXPECT_EQ(grabbed.pixelColor(2, 1), background.pixelColor(2, 1)) << "the picture, unscaled";
  // The darkest pixel of the "Genre" caption is the caption colour.
  QColor darkest(255, 255, 255);
  // Smoothed letter edges blend into the background and come out lighter, so the darkest pixel in
  // the caption's rectangle is the pure text colour.
  for (int y = 42; y < 56; ++y)
    for (int x = 6; x < 44; ++x)
      if (const QColor c = grabbed.pixelColor(x, y); c.lightness() < darkest.lightness()) darkest = c;
  EXPECT_EQ(darkest, QColor(54, 73, 111));
  // A part button's face follows its state: on, then off after a click.
  CToggleButton* bass = panel->PartButton(2);
  ASSERT_TRUE(bass->isEnabled());
  // Both images are converted to the same format first, because QImage counts images of different
  // formats as unequal even when they look alike.
  const auto face = [&](unsigned picture) {
    return bass->grab().toImage().convertToFormat(QImage::Format_RGB32) ==
           BandkitPicture(picture).convertToFormat(QImage::Format_RGB32);
  };
  EXPECT_TRUE(bass->isChecked());
  EXPECT_TRUE(face(panel::kPartOnPicture));
  QTest::mouseClick(bass, Qt::LeftButton);
  EXPECT_FALSE(bass->isChecked());
  EXPECT_TRUE(face(panel::kPartOffPicture));
  // Part button 2 belongs to channel 10, so the click has to reach the document's switch for that
  // channel and not just the button's face.
  EXPECT_FALSE(rig.doc->IsPartSwitchOn(10)) << "the switch of the bass channel follows";
  // A disabled button shows the off face whatever its state.
  bass->setChecked(true);
  bass->setEnabled(false);
  EXPECT_TRUE(face(panel::kPartOffPicture));
}

TEST(ArrangerPanelTexts, ChoicesTemposCharsetsAndKeyChords) {
  const struct {
    int choice, index;
  } choices[] = {{kChoiceOff, 0}, {kChoiceDrums, 1}, {kChoiceOn, 2}};
  // Checked in both directions, so each stored choice survives the trip through its list index and
  // back.
  for (const auto& c : choices) {
    EXPECT_EQ(CAutoAccompView::ChoiceToIndex(c.choice), c.index) << c.choice;
    EXPECT_EQ(CAutoAccompView::IndexToChoice(c.index), c.choice);
  }
  EXPECT_EQ(CAutoAccompView::ChoiceToIndex(7), 2) << "any other number counts as On";
  // The three bytes form a big-endian count of microseconds per quarter note, and the text is
  // 60000000 divided by it. 0x07A120 is 500000, giving 120; 0x0F4240 is 1000000, giving 60, padded
  // to three digits. Zero gives "000" in place of a division by zero, and a long result is not cut
  // to three digits.
  const struct {
    std::uint8_t bytes[3];
    const char* text;
  } tempos[] = {{{0x07, 0xA1, 0x20}, "120"}, {{0x0F, 0x42, 0x40}, "060"}, {{0, 0, 0}, "000"}, {{0, 0, 1}, "60000000"}};
  for (const auto& t : tempos) EXPECT_EQ(CAutoAccompView::FormatTempo(t.bytes), t.text);
  // Names must match in full and in capitals; anything else falls back to 0.
  EXPECT_EQ(CharsetFromName("RUSSIAN_CHARSET"), 204);
  EXPECT_EQ(CharsetFromName("DEFAULT_CHARSET"), 1);
  EXPECT_EQ(CharsetFromName("OEM_CHARSET"), 255);
  EXPECT_EQ(CharsetFromName("russian_charset"), 0);
  EXPECT_EQ(CharsetFromName("Russian"), 0);
  // The signature counts sharps as positive and flats as negative. In the root byte the high digit
  // is 2 for flat, 3 for natural and 4 for sharp, and the low digit is the letter, with C as 1 and
  // A as 6. Three sharps in major is A, 0x36; seven flats in minor is A flat, 0x26. Beyond seven
  // either way there is no key and so no root.
  const struct {
    int signature;
    bool minor;
    std::optional<std::uint8_t> root;
  } keys[] = {{0, false, 0x31}, {-7, false, 0x21}, {7, false, 0x41}, {0, true, 0x36}, {7, true, 0x46},
              {-7, true, 0x26}, {3, false, 0x36}, {8, false, std::nullopt}, {-8, true, std::nullopt}};
  for (const auto& k : keys) EXPECT_EQ(TonicRootByte(k.signature, k.minor), k.root) << k.signature << " " << k.minor;
}

} // namespace

namespace {

TEST(ArrangerPanel, WithScenesFromTheSongsBlocksCreateLaysTheChosenStylesFirstMainOverTheMelody) {
  PanelRig rig;
  rig.NameMelodyTrack();
  rig.AddScaleMelody(8);
  // Set before the page opens, so the panel starts out taking its scenes from the song's blocks.
  rig.doc->EditSettings().sceneSource = 1;
  CAutoAccompView* panel = rig.Open();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->CreateButton()->isEnabled());
  QTest::mouseClick(panel->CreateButton(), Qt::LeftButton);
  EXPECT_EQ(panel->RunResult(), 0) << "step " << panel->RunStep();
  EXPECT_TRUE(rig.doc->IsArrangementPresent());
  const auto blocks = ShownBlocks(rig);
  // One melody block gives one scene, so a single style block covers ticks 0 to 30720.
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(std::get<0>(blocks[0]), 0);
  EXPECT_EQ(std::get<1>(blocks[0]), 8 * kPanelBar);
  EXPECT_NE(std::get<2>(blocks[0]).find("Main"), std::string::npos) << std::get<2>(blocks[0]);

  // Once an edit step closes, the Style list shows the style of the song's block and stays
  // locked while the blocks give the scenes.
  const int chosen = panel->StyleList()->currentIndex();
  // A one-byte text event is enough to make an edit step close, and it touches neither the notes
  // nor the key, so the arrangement's basis stays the same.
  ASSERT_TRUE(rig.song.Edit([&] { rig.song.AddMeta(0, {0xFF, 0x01, 0x01, 'x'}); }));
  QCoreApplication::processEvents();
  EXPECT_FALSE(panel->StyleList()->isEnabled());
  // The index is compared with the one read before the edit: the refresh has to land on the same
  // style, not merely lock the list.
  EXPECT_EQ(panel->StyleList()->currentIndex(), chosen);
}

} // namespace
