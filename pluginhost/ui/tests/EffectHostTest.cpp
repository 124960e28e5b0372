// The effect host over in-place and streaming effects, and the effect dialog that renders an
// audio event's wave through an effect.
#include "pluginhost/ui/CAuditionSink.h"
#include "pluginhost/ui/CPluginSheetDlg.h"
#include "pluginhost/ui/EffectCommand.h"

#include "audiofiles/CWaveFile.h"
#include "audiofiles/WaveFormat.h"
#include "audiofiles/tests/AudioTestSupport.h"
#include "platform/sys/FakeMessageBoxService.h"
#include "platform/sys/tests/TestFolder.h"
#include "pluginhost/tests/TestPages.h"
#include "pluginhost/ui/tests/TestEffects.h"
#include "audiofiles/WaveDuration.h"
#include "song/tests/SongTestSupport.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace pluginui {
namespace {

namespace fs = std::filesystem;
using audiofiles::testing::SoxRaw;

// Builds a PCM format whose derived fields agree with each other. The defaults give a block
// alignment of 2 * 2 = 4 bytes and 44100 * 4 = 176400 bytes a second; the fields not set here,
// such as cbSize, stay zero.
WAVEFORMATEX Pcm16(WORD channels = 2, DWORD rate = 44100) {
  WAVEFORMATEX f{};
  f.wFormatTag = WAVE_FORMAT_PCM;
  f.nChannels = channels;
  f.nSamplesPerSec = rate;
  f.wBitsPerSample = 16;
  f.nBlockAlign = static_cast<WORD>(channels * 2);
  f.nAvgBytesPerSec = rate * f.nBlockAlign;
  return f;
}

class EffectHost : public ::testing::Test {
 protected:
  // Declared before m_effects, whose initialiser takes this page's class id; members are
  // constructed in declaration order.
  pagetest::PageClass m_page{pagetest::PageKind{}};
  effecttest::TestEffectClasses m_effects{m_page.Clsid()};
};

// Walks the call order the sink demands: first Create, then SetFormat, then the streaming calls.
// Each call made too early fails with E_FAIL and leaves the sink usable for the next step.
TEST_F(EffectHost, CallsBeforeAnEffectOrAFormatFail) {
  CAuditionSink sink;
  void* object = nullptr;
  EXPECT_EQ(sink.QueryEffect(IID_IMediaObject, &object), E_FAIL);
  DWORD block = 0;
  EXPECT_EQ(sink.SetFormat(Pcm16(), &block), E_FAIL);
  // From here on an effect exists but has no format, so the three calls below still fail.
  ASSERT_EQ(sink.Create(effecttest::kStreamingEffect, 0), S_OK);
  std::uint8_t buffer[4096] = {};
  std::uint32_t produced = 0;
  EXPECT_EQ(sink.Process(buffer, sizeof buffer, produced), E_FAIL);
  EXPECT_EQ(sink.EndOfStream(), E_FAIL);
  EXPECT_EQ(sink.Flush(), E_FAIL);
  // With an effect present the refusal has its own code: DMO_E_TYPE_NOT_ACCEPTED tells a rejected
  // format from the E_FAIL of a missing effect.
  WAVEFORMATEX floats = Pcm16();
  floats.wFormatTag = WAVE_FORMAT_IEEE_FLOAT;
  floats.wBitsPerSample = 32;
  EXPECT_EQ(sink.SetFormat(floats, &block), DMO_E_TYPE_NOT_ACCEPTED);
}

// SetFormat reports the block size a caller must feed. For 16-bit stereo an in-place effect takes
// single frames of 4 bytes, while the streaming test effect asks for 4096 bytes and also gets an
// output adapter.
TEST_F(EffectHost, BlockSizeFollowsTheKindOfEffect) {
  struct Case {
    const char* name;
    CLSID effect;
    bool inPlace;
    DWORD block;
  } cases[] = {{"in place: the block alignment", effecttest::kHalvingEffect, true, 4},
               {"streaming: the larger size need", effecttest::kStreamingEffect, false, 4096}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CAuditionSink sink;
    ASSERT_EQ(sink.Create(c.effect, 0), S_OK);
    DWORD block = 0;
    ASSERT_EQ(sink.SetFormat(Pcm16(), &block), S_OK);
    EXPECT_EQ(sink.InPlace(), c.inPlace);
    EXPECT_EQ(block, c.block);
    EXPECT_EQ(sink.OutputAdapter() != nullptr, !c.inPlace);
  }
}

TEST_F(EffectHost, AStreamingEffectNeedsItsInputSizeAndOnlyDrainsAfterTheEnd) {
  CAuditionSink sink;
  ASSERT_EQ(sink.Create(effecttest::kStreamingEffect, 0), S_OK);
  ASSERT_EQ(sink.SetFormat(Pcm16(), nullptr), S_OK);
  // 1024 bytes are less than the 4096 the streaming effect needs for one input, so Process refuses
  // them instead of passing on a short block.
  std::vector<std::uint8_t> small(1024, 7);
  std::uint32_t produced = 0;
  EXPECT_EQ(sink.Process(small.data(), 1024, produced), E_INVALIDARG);

  std::vector<std::uint8_t> big(8192);
  // The bytes count up and wrap at 256, so a shifted or partly written block would show in the
  // comparison.
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i);
  // Process writes its output over the caller's buffer, so the input is kept apart to compare
  // against. The streaming test effect passes its bytes through unchanged.
  const std::vector<std::uint8_t> input = big;
  EXPECT_EQ(sink.Process(big.data(), 4096, produced), 0);
  EXPECT_EQ(produced, 4096u);
  EXPECT_TRUE(std::equal(big.begin(), big.begin() + 4096, input.begin()));

  EXPECT_EQ(sink.EndOfStream(), S_OK);
  // Repeating the call succeeds but has no further effect, which the count of discontinuities
  // below shows.
  EXPECT_EQ(sink.EndOfStream(), S_OK);
  EXPECT_EQ(effecttest::Calls().discontinuities, 1) << "the end is signalled once";
  // Later checks compare against this count, so they do not depend on how many inputs the earlier
  // calls made.
  const int inputs = effecttest::Calls().processInput;
  // Draining still succeeds. It produces 0 bytes because the effect holds nothing back from the
  // block it was given before the end.
  EXPECT_EQ(sink.Process(big.data(), 4096, produced), 0);
  EXPECT_EQ(effecttest::Calls().processInput, inputs) << "after the end no new input is given";
  EXPECT_EQ(produced, 0u);
  // Flush clears the ended state; without it the following Process would only drain again.
  EXPECT_EQ(sink.Flush(), S_OK);
  EXPECT_EQ(sink.Process(big.data(), 4096, produced), 0);
  EXPECT_EQ(effecttest::Calls().processInput, inputs + 1) << "a flush takes input again";
}

TEST_F(EffectHost, AnInPlaceEffectProcessesTheCallersBuffer) {
  CAuditionSink sink;
  // The flag asks for creation through a class factory object, and this effect has none, so S_OK
  // here proves the fallback.
  ASSERT_EQ(sink.Create(effecttest::kHalvingEffect, kCreateViaFactory), S_OK)
      << "a class without a factory is made directly";
  ASSERT_EQ(sink.SetFormat(Pcm16(), nullptr), S_OK);
  // Four 16-bit values are 8 bytes, or two stereo frames, which is a whole number of the 4-byte
  // blocks the format asks for. Halving turns 1000 into 500 and -1000 into -500 in this same
  // array.
  std::int16_t samples[4] = {1000, -1000, 200, 4};
  std::uint32_t produced = 0;
  EXPECT_EQ(sink.Process(samples, sizeof samples, produced), 0);
  EXPECT_EQ(produced, sizeof samples);
  EXPECT_EQ(samples[0], 500);
  EXPECT_EQ(samples[1], -500);
  EXPECT_EQ(sink.EndOfStream(), S_OK);
  // An in-place effect gets no discontinuity call. The end reaches it only as a flag on the next
  // Process call.
  EXPECT_EQ(effecttest::Calls().discontinuities, 0);
  sink.Process(samples, sizeof samples, produced);
  // The value 1 is DMO_INPLACE_ZERO, which tells the effect that its input is to be taken as
  // zeros, so that it can give out its tail.
  EXPECT_EQ(effecttest::Calls().lastInPlaceFlags, 1u) << "after the end the input is silence";
}

TEST_F(EffectHost, CreatingAgainReplacesTheEffectAndKeepsTheAdapter) {
  CAuditionSink sink;
  ASSERT_EQ(sink.Create(effecttest::kStreamingEffect, 0), S_OK);
  // Kept to compare by address: the adapter made for the streaming effect must survive the change
  // to an in-place one. A sink that has only had an in-place effect has no adapter, as the block
  // size test shows.
  dmo::CMediaBuffer* adapter = sink.OutputAdapter();
  ASSERT_EQ(sink.SetFormat(Pcm16(), nullptr), S_OK);
  ASSERT_EQ(sink.Create(effecttest::kHalvingEffect, 0), S_OK);
  EXPECT_TRUE(sink.InPlace());
  EXPECT_EQ(sink.OutputAdapter(), adapter);
  std::uint8_t buffer[16] = {};
  // The format set above belonged to the replaced effect, so SetFormat has to be called again
  // after each Create.
  std::uint32_t produced = 0;
  EXPECT_EQ(sink.Process(buffer, sizeof buffer, produced), E_FAIL)
      << "the new effect has no format yet";
}

using effecttest::FakeDialogHost;

// Gives each test a source wave in its own folder and a request to render one second of it through
// the halving effect. The fake host records mode toggles, previews and stops; the message box
// service in scope keeps boxes from opening.
class EffectDialog : public EffectHost {
 protected:
  EffectDialog() {
    m_source = fs::path(m_folder.Path()) / "source.wav";
    audiofiles::testing::WriteTestWave(m_source, audiofiles::MakeWaveFormat(1, 2, 44100, 16),
                                       audiofiles::testing::Sine(44100 * 2, 440, 44100, 0.5));
    m_request.effect = effecttest::kHalvingEffect;
    m_request.flags = kEffectViaFactory;
    m_request.name = "Halver";
    m_request.conversion.sourcePath = m_source;
    m_request.conversion.start = 0;
    // Times are in 100-ns units, so 10,000,000 is one second.
    m_request.conversion.end = 10'000'000;
    m_request.conversion.outputPath = fs::path(m_folder.Path()) / "target.wav";
    m_request.conversion.auditionLengthMs = 3000;
    m_request.conversion.targetRate = 44100;
  }
  sys::test::TestFolder m_folder;
  sys::FakeMessageBoxService m_boxes;
  // Must follow m_boxes: the scope refers to that service and is destroyed first, while the
  // service is still there.
  sys::ScopedMessageBoxService m_boxScope{m_boxes};
  fs::path m_source;
  EffectRequest m_request;
  FakeDialogHost m_host;
};

TEST_F(EffectDialog, OkWritesWhatTheConverterMakesAndTheAudioModeComesBack) {
  {
    // The dialog lives in an inner scope because the second mode toggle is expected once it is
    // destroyed; the check for it stands after the closing brace.
    CPluginSheetDlg dialog(m_request, false, m_host);
    ASSERT_TRUE(dialog.OnCreate());
    ASSERT_TRUE(dialog.OnInitDialog());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Halver"));
    EXPECT_FALSE(dialog.Host().TabsShown()) << "one page and tabs not asked for";
    // The host records the argument of each toggle. The same value 2 sent a second time switches
    // the mode back.
    EXPECT_EQ(m_host.toggles, std::vector<DWORD>{2}) << "audio runs always while open";
    EXPECT_TRUE(dialog.Button(pluginpages::kIdOk)->isEnabled());
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  }
  EXPECT_EQ(m_host.toggles, (std::vector<DWORD>{2, 2})) << "and as before after closing";

  // Renders the same request once more without the dialog, through a new sink and into another
  // file. Equal samples then show that the dialog adds nothing of its own to the conversion.
  CAuditionSink sink;
  ASSERT_EQ(sink.Create(effecttest::kHalvingEffect, 0), S_OK);
  EffectRequest same = m_request;
  same.conversion.outputPath = fs::path(m_folder.Path()) / "reference.wav";
  audiofiles::CAudioFileConverter converter;
  ASSERT_EQ(converter.Convert(&sink, &same.conversion, false), S_OK);
  // Only the sample comparison needs sox, so the requirement comes after the checks that do
  // without it.
  AUDIOFILES_REQUIRE_TOOL("sox");
  const auto target = SoxRaw(m_request.conversion.outputPath);
  // One second is 44100 frames of 4 bytes, 176400 bytes in all.
  EXPECT_EQ(target.size(), 44100u * 4) << "one second of 16-bit stereo";
  EXPECT_EQ(target, SoxRaw(same.conversion.outputPath));
}

TEST_F(EffectDialog, AuditionPlaysTheTargetUntilStoppedOrDone) {
  CPluginSheetDlg dialog(m_request, false, m_host);
  ASSERT_TRUE(dialog.OnCreate());
  ASSERT_TRUE(dialog.OnInitDialog());
  QPushButton* audition = dialog.Button(kIdEffectAudition);
  QTest::mouseClick(audition, Qt::LeftButton);
  EXPECT_TRUE(dialog.Auditioning());
  EXPECT_EQ(audition->text(), QStringLiteral("Stop"));
  // While the target is being played OK is off, and it comes back when the preview stops.
  EXPECT_FALSE(dialog.Button(pluginpages::kIdOk)->isEnabled());
  ASSERT_EQ(m_host.previewed, std::vector<fs::path>{m_request.conversion.outputPath});
  audiofiles::WaveFormat format;
  audiofiles::CWaveFile reader;
  // The target must be a complete, readable wave file by the time the host is asked to play it.
  EXPECT_EQ(reader.ReadFormat(m_request.conversion.outputPath, &format), S_OK);

  QTest::mouseClick(audition, Qt::LeftButton);
  EXPECT_FALSE(dialog.Auditioning()) << "a second press stops the preview";
  EXPECT_EQ(m_host.stops, 1);
  EXPECT_EQ(audition->text(), QStringLiteral("Audition"));
  EXPECT_TRUE(dialog.Button(pluginpages::kIdOk)->isEnabled());

  QTest::mouseClick(audition, Qt::LeftButton);
  m_host.busy = false;  // the preview ends by itself
  // The dialog learns of the end only while events are processed. The macro runs the event loop
  // until the condition holds, for at most 2000 ms; a plain check here would come too early.
  QTRY_VERIFY_WITH_TIMEOUT(!dialog.Auditioning(), 2000);
  EXPECT_EQ(audition->text(), QStringLiteral("Audition"));
}

// Covers the page area and the immediate apply: the dialog is opened with tabs asked for, painted
// into an image, and then the live page reports a change.
TEST_F(EffectDialog, AChangedPageIsAppliedAtOnce) {
  CPluginSheetDlg dialog(m_request, true, m_host);
  ASSERT_TRUE(dialog.OnCreate());
  ASSERT_TRUE(dialog.OnInitDialog());
  EXPECT_TRUE(dialog.Host().TabsShown()) << "tabs asked for show for one page";
  const QRect area = dialog.Host().PageRect();
  const QImage picture = dialog.grab().toImage();
  // A point 20 pixels inside the page rectangle has the page's own colour, and one 2 pixels
  // outside its corner does not, so the page fills exactly its place.
  EXPECT_EQ(picture.pixelColor(area.topLeft() + QPoint(20, 20)), pagetest::PageKind{}.color);
  EXPECT_NE(picture.pixelColor(area.topLeft() - QPoint(2, 2)), pagetest::PageKind{}.color)
      << "the margin around the page is the dialog's";
  // The dialog creates the page by its class id, so the test reaches that instance through the
  // record of the last activated page.
  pagetest::TestPageControl* page = pagetest::LastActivated(m_page.Clsid());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->MakeDirty(), S_OK);
  // No event loop runs between the two calls, so the apply must happen inside the change
  // notification itself.
  EXPECT_EQ(page->Applied(), 1);
}

// An effect that cannot be made or has no pages stops OnCreate, with a message box only in the
// second case. An unreadable source still opens the dialog, but with both OK and Audition off,
// since there is nothing to render.
TEST_F(EffectDialog, FailuresOfTheEffectOrTheSource) {
  struct Case {
    const char* name;
    CLSID effect;
    bool missingSource;
    bool created;
    std::vector<UINT> boxes;
  } cases[] = {
      {"an effect without pages", effecttest::kStreamingEffect, false, false, {61705}},
      {"an effect that is not registered", com::GuidLiteral("{6B0F2E31-1C4A-4D8B-9E27-5A3C0D9B7EFF}"),
       false, false, {}},
      {"a source that cannot be read", effecttest::kHalvingEffect, true, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has its own service, so ShownIds lists just the boxes of that case.
    sys::FakeMessageBoxService boxes;
    const sys::ScopedMessageBoxService scope(boxes);
    EffectRequest request = m_request;
    request.effect = c.effect;
    if (c.missingSource) request.conversion.sourcePath = fs::path(m_folder.Path()) / "gone.wav";
    CPluginSheetDlg dialog(request, false, m_host);
    ASSERT_EQ(dialog.OnCreate(), c.created);
    // OnInitDialog may follow only a successful OnCreate, so the button checks are left out for
    // the cases that fail there.
    if (c.created) {
      ASSERT_TRUE(dialog.OnInitDialog());
      EXPECT_FALSE(dialog.Button(pluginpages::kIdOk)->isEnabled());
      EXPECT_FALSE(dialog.Button(kIdEffectAudition)->isEnabled());
    }
    EXPECT_EQ(boxes.ShownIds(), c.boxes);
  }
}

// A song with one audio block that plays the source wave's first second.
class EffectCommand : public EffectDialog {
 protected:
  // Builds the song for the command: the track is made an audio track, then one block with one
  // wave event is inserted inside an undo step. The source file already exists, as the base
  // constructor has written it.
  void SetUp() override {
    m_track = m_doc.FindTrackPosition(1);
    song::SongTrackInfo audio;
    ASSERT_TRUE(m_doc.GetTrackInfo(m_track, audio));
    audio.kind = song::kTrackKindAudio;
    ASSERT_TRUE(m_doc.SetTrackInfo(m_track, audio, false));
    ASSERT_TRUE(m_doc.BeginUndo("Record"));
    song::SongBlockInfo info;
    info.start = 0;
    info.end = 1920;
    m_block = m_doc.InsertBlock(m_track, info, true, 0);
    // The record holds a pointer to this string's buffer and the event a pointer to the record, so
    // all three must live until InsertEvent has returned. The string is not const because the
    // record takes a writable pointer.
    std::wstring path = m_source.wstring();
    song::SongWaveRecord wave{path.data(), 0, 10'000'000};
    song::SongEventData event;
    event.type = MPWAVE;
    event.longSize = sizeof wave;
    event.longData = reinterpret_cast<std::uint8_t*>(&wave);
    ASSERT_TRUE(m_doc.InsertEvent(m_track, m_block, event, true, 0));
    m_doc.EndUndo(true);
    m_effect = {effecttest::kHalvingEffect, kEffectViaFactory, "Halver"};
    m_target = {fs::path(m_folder.Path()) / "takes", "Take.wav"};
    fs::create_directories(m_target.folder);
  }
  // The event's wave path and clip end.
  std::pair<fs::path, std::int64_t> Wave() {
    song::SongEventData event;
    // The shared lock is held while the event data is read, as longData points at a record this
    // function does not own.
    const song::SongLockHold hold(m_doc.Lock(), song::CSongLock::Shared);
    EXPECT_TRUE(m_doc.GetEventData(m_track, m_block, m_doc.FindEventPosition(m_track, m_block, 0),
                                   event, false));
    const auto* wave = reinterpret_cast<const song::SongWaveRecord*>(event.longData);
    // The result, with its own copy of the path, is constructed before the lock is released at the
    // end of the function, so callers hold no pointer into the event.
    return {fs::path(wave->path), wave->clipEnd};
  }

  // Declared before the document, which receives its address and must be destroyed first.
  song::test::FakeSongServices m_services;
  song::CVelmoDoc m_doc{&m_services};
  song::Position m_track = nullptr;
  song::Position m_block = nullptr;
  EffectDevice m_effect;
  RecordingTarget m_target;
};

// SetUp leaves the audio block unselected, so having such a block is not enough. The runner
// reports a failure if the command gets as far as a dialog.
TEST_F(EffectCommand, WithoutASelectedAudioBlockNothingRuns) {
  EXPECT_EQ(RunEffectCommand(m_doc, m_effect, m_target, m_host, nullptr,
                             [](CPluginSheetDlg&) -> int { ADD_FAILURE() << "no dialog"; return 0; }),
            EffectCommandResult::NoAudioBlock);
}

TEST_F(EffectCommand, OkPutsTheRenderedFileIntoTheEvent) {
  m_doc.SelectBlock(m_track, m_block);
  const EffectCommandResult result =
      RunEffectCommand(m_doc, m_effect, m_target, m_host, nullptr, [](CPluginSheetDlg& dialog) {
        EXPECT_TRUE(dialog.OnCreate() && dialog.OnInitDialog());
        dialog.OnOK();
        return dialog.result();
      });
  ASSERT_EQ(result, EffectCommandResult::Applied);
  const fs::path target = m_target.folder / "Take.wav";
  const auto [path, clipEnd] = Wave();
  EXPECT_EQ(path, target);
  // The clip end becomes the length of the new file, read back from disk, and not the end stored
  // with the old wave.
  EXPECT_EQ(clipEnd, audiofiles::GetAudioFileLength(target));
  EXPECT_EQ(m_host.created, std::vector<fs::path>{target});
  std::string undo;
  ASSERT_TRUE(m_doc.GetUndoName(undo));
  // The newest undo step carries the effect's name; the one from SetUp was called Record.
  EXPECT_EQ(undo, "Halver");
  EXPECT_EQ(m_host.toggles, (std::vector<DWORD>{2, 2})) << "the audio mode is as before";

  CAuditionSink sink;
  ASSERT_EQ(sink.Create(effecttest::kHalvingEffect, 0), S_OK);
  audiofiles::AudioConversionRequest same;
  same.sourcePath = m_source;
  // The event's clip runs from 0 to 10,000,000, so the reference asks for the same second of the
  // source.
  same.end = 10'000'000;
  same.outputPath = fs::path(m_folder.Path()) / "reference.wav";
  same.targetRate = 44100;
  audiofiles::CAudioFileConverter converter;
  ASSERT_EQ(converter.Convert(&sink, &same, false), S_OK);
  AUDIOFILES_REQUIRE_TOOL("sox");
  EXPECT_EQ(SoxRaw(target), SoxRaw(same.outputPath)) << "what the converter makes of the request";
}

TEST_F(EffectCommand, CancelKeepsTheEventAndDeletesTheTarget) {
  m_doc.SelectBlock(m_track, m_block);
  const fs::path target = m_target.folder / "Take.wav";
  const EffectCommandResult result =
      RunEffectCommand(m_doc, m_effect, m_target, m_host, nullptr, [&](CPluginSheetDlg& dialog) {
        EXPECT_TRUE(dialog.OnCreate() && dialog.OnInitDialog());
        // An audition renders the target first, so that Cancel has a file to delete. Its presence
        // must be checked here, because it is gone once the command returns.
        dialog.OnAudition();
        EXPECT_TRUE(fs::exists(target)) << "the audition wrote the target";
        dialog.reject();
        return dialog.result();
      });
  EXPECT_EQ(result, EffectCommandResult::Cancelled);
  EXPECT_FALSE(fs::exists(target));
  EXPECT_EQ(Wave().first, m_source);
  // The host is told of a created file only when the result is kept.
  EXPECT_TRUE(m_host.created.empty());
  EXPECT_EQ(m_host.toggles, (std::vector<DWORD>{2, 2}));
}

} // namespace
} // namespace pluginui
