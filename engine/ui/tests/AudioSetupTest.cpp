// The "Audio Setup" sheet on a device core whose lists the test sets: the driver chosen at
// opening, the channel pair trees, the rates and latency, refusals that keep the sheet open,
// what OK hands to the song, the application and the core, and what Cancel restores; then on
// the real device core with the offline device.
#include "engine/ui/CAudioDevPropPage.h"
#include "engine/ui/CAudioPropSheet.h"
#include "engine/ui/CheckPictureTree.h"

#include "core/audio/tests/DeviceFixture.h"
#include "engine/audio/tests/ListedAudio.h"
#include "platform/sys/FakeMessageBoxService.h"
#include "song/CVelmoDoc.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <gtest/gtest.h>

#include <tuple>

namespace engineui {
namespace {

using audioengine::testing::ListedAudio;

/// Two JACK drivers (the first broken), two outputs and an input of the wave family.
com::ComPtr<ListedAudio> TwoFamilies() {
  auto audio = com::MakeObject<ListedAudio>();
  // The fields after the name are whether the driver opens and a mask of rates, where 4 is 44.1
  // kHz and 32 is 48 kHz. For Studio there follow 2 inputs, 3 outputs and a latency of 882 frames.
  audio->lists[audioengine::kAsioList] = {{"Gone", false}, {"Studio", true, 4 | 32, 2, 3, 882}};
  // Phones lacks 48 kHz, so choosing it narrows the offered rates.
  audio->lists[audioengine::kSoundOutList] = {{"Speakers", true, 4 | 32}, {"Phones", true, 4}};
  audio->lists[audioengine::kWaveInList] = {{"Mic", true, 4 | 32}};
  return audio;
}

/// The application's side of the sheet: its driver record and audio settings, a song, and the
/// steps it takes, recorded in order; the device core is `TwoFamilies` unless one is given.
struct AudioSetupRig {
  com::ComPtr<ListedAudio> audio = TwoFamilies();
  song::CVelmoDoc doc;
  audioengine::CAudioDevSettings driver;
  std::uint32_t sampleRate = 44100, delay = 0, diskSample = 32768, diskBuffers = 2, interpolation = 0;
  // The identifier ends in an upper-case B while the list below spells the same one with a
  // lower-case b, which tests that the comparison ignores case.
  std::string mixer = "{00000000-0000-0000-0000-00000000000B}";
  bool audioOn = true;
  bool engineStarts = true;
  std::vector<std::string> steps;
  sys::FakeMessageBoxService boxes;
  // Declared after boxes, so it is built later and destroyed earlier than the service it refers
  // to.
  sys::ScopedMessageBoxService installed{boxes};
  AudioSetupContext context;

  explicit AudioSetupRig(ICoreAudio* core = nullptr) {
    // A given core replaces the listed one. The context holds raw pointers to the rig's members,
    // so the rig has to outlive the sheet; the tests declare it first for that reason.
    context.audio = core ? core : audio.Get();
    context.driver = &driver;
    context.sampleRate = &sampleRate;
    context.midiToAudioDelay = &delay;
    context.song = &doc;
    context.audioOn = [this] { return audioOn; };
    // Switching updates the flag as well as the log, so that audioOn answers with the new state.
    context.switchAudio = [this](bool on) {
      audioOn = on;
      steps.push_back(on ? "audio on" : "audio off");
    };
    context.enableEngine = [this](bool on) {
      steps.push_back(on ? "engine on" : "engine off");
      // Stopping succeeds in any case; only a start can be made to fail, through engineStarts.
      return !on || engineStarts;
    };
    context.rebuildPortMaps = [this] { steps.push_back("port maps"); };
    context.mixers = {{"Mixer A", "{00000000-0000-0000-0000-00000000000A}"},
                      {"Mixer B", "{00000000-0000-0000-0000-00000000000b}"}};
    context.defaultMixer = &mixer;
    context.diskSample = &diskSample;
    context.diskBuffers = &diskBuffers;
    context.interpolation = &interpolation;
  }
  /// The saved configuration: the JACK family with driver `name`.
  void SaveJack(const char* name) {
    // Mode 0 selects the JACK family. The record's default mode is left alone by the tests of the
    // wave family.
    driver.mode = 0;
    driver.asioDevice = name;
  }
};

/// A control of `page` by its id (the two pages use some ids each).
template <class T>
T& Control(const QWidget& page, const char* id) {
  // The search starts at the page and not at the sheet, because ids such as 1055 and 1070 occur on
  // both pages.
  T* control = page.findChild<T*>(id);
  EXPECT_NE(control, nullptr) << id;
  return *control;
}

QStringList Items(const QComboBox& box) {
  QStringList items;
  for (int i = 0; i < box.count(); ++i) items << box.itemText(i);
  return items;
}

QStringList Pairs(const CheckPictureTree& tree) {
  // Writes a pair as its label and a sign, such as "1/2+"; any picture other than 0 counts as
  // checked.
  QStringList pairs;
  for (int i = 0; i < tree.topLevelItemCount(); ++i)
    pairs << tree.topLevelItem(i)->text(0) + (CheckPictureTree::Image(tree.topLevelItem(i)) ? "+" : "-");
  return pairs;
}

TEST(CAudioDevPropPage, AVanishedSavedDriverGivesTheFirstThatAnswersAndTwoPairsForThreeOutputs) {
  AudioSetupRig rig;
  rig.SaveJack("Uninstalled");
  // The saved name is not in the list and Gone does not open, so the choice falls to Studio. All
  // of this happens while the sheet is made.
  auto sheet = MakeAudioPropSheet(rig.context, 0);
  EXPECT_EQ(rig.boxes.ShownIds(), std::vector<UINT>{}) << "chosen silently";
  EXPECT_EQ(rig.driver.asioDevice, "Studio") << "the application's record takes the choice at opening";
  EXPECT_EQ(Control<QComboBox>(*sheet->Page(0), "1064").currentText(), "Studio");
  EXPECT_TRUE(Control<QRadioButton>(*sheet->Page(0), "1087").isChecked());
  // Three outputs round up to two pairs, so "3/4" is offered although there is no fourth channel.
  // Only the first pair starts checked.
  EXPECT_EQ(Pairs(Control<CheckPictureTree>(*sheet->Page(0), "1065")), (QStringList{"1/2+", "3/4-"}));
  EXPECT_EQ(Pairs(Control<CheckPictureTree>(*sheet->Page(0), "1005")), (QStringList{"1/2+"}));
  EXPECT_EQ(Items(Control<QComboBox>(*sheet->Page(0), "1067")), (QStringList{"44.100 kHz", "48.000 kHz"}));
  EXPECT_EQ(Items(Control<QComboBox>(*sheet->Page(0), "1068")), (QStringList{"16", "24"}));
  // 882 / 44,100 is 0.02 s.
  EXPECT_EQ(Control<QLabel>(*sheet->Page(0), "1066").text(), "20.0 msec") << "882 frames at 44.1 kHz";
  EXPECT_TRUE(Control<QPushButton>(*sheet->Page(0), "1056").isEnabled());
  // Opening the sheet stops the engine and does nothing else; it starts again at OK or Cancel.
  EXPECT_EQ(rig.steps, std::vector<std::string>{"engine off"});
}

TEST(CAudioDevPropPage, TheLastOutputPairCannotBeUncheckedButInputsCan) {
  AudioSetupRig rig;
  rig.SaveJack("studio");
  auto sheet = MakeAudioPropSheet(rig.context, 0);
  auto& outputs = Control<CheckPictureTree>(*sheet->Page(0), "1065");
  auto& inputs = Control<CheckPictureTree>(*sheet->Page(0), "1005");
  // The first pair is the only checked one here, so unchecking it brings up the message and the
  // pictures stay as they were.
  outputs.Toggle(outputs.topLevelItem(0));
  EXPECT_EQ(rig.boxes.ShownIds(), std::vector<UINT>{kStrNeedOutput});
  EXPECT_EQ(Pairs(outputs), (QStringList{"1/2+", "3/4-"}));
  // With the second pair checked first, the first one may now be unchecked.
  outputs.Toggle(outputs.topLevelItem(1));
  outputs.Toggle(outputs.topLevelItem(0));
  // Inputs have no such minimum: their one pair can go, which gives a mask of 0.
  inputs.Toggle(inputs.topLevelItem(0));
  EXPECT_EQ(Pairs(outputs), (QStringList{"1/2-", "3/4+"}));
  EXPECT_EQ(Pairs(inputs), (QStringList{"1/2-"}));
  sheet->accept();
  // The second pair covers channels 3 and 4, that is bits 2 and 3: 4 + 8 = 0xC.
  EXPECT_EQ(rig.driver.outMask, std::vector<DWORD>{0xC}) << "both bits of the checked pair";
  EXPECT_EQ(rig.driver.inMask, std::vector<DWORD>{0});
}

TEST(CAudioDevPropPage, AFailingProbeGoesBackToThePreviousChoice) {
  AudioSetupRig rig;
  rig.SaveJack("Studio");
  auto sheet = MakeAudioPropSheet(rig.context, 0);
  auto& drivers = Control<QComboBox>(*sheet->Page(0), "1064");
  drivers.setCurrentIndex(0);
  // QComboBox emits activated for choices made by the user and not for setCurrentIndex, so the
  // test emits it by hand.
  emit drivers.activated(0);
  ASSERT_EQ(rig.boxes.Shown().size(), 1u);
  EXPECT_EQ(rig.boxes.Shown()[0].stringId, kStrFailedToOpenDevice);
  EXPECT_EQ(rig.boxes.Shown()[0].text, "Failed to Open Gone");
  // The box returns to the driver that worked before the failed probe.
  EXPECT_EQ(drivers.currentText(), "Studio");
}

TEST(CAudioDevPropPage, WaveFamilyListsSharedRatesAndShowsThePreOutputLatency) {
  AudioSetupRig rig;
  // Spelled in lower case, unlike the listed Speakers.
  rig.driver.mmeOutDevice = "speakers";
  rig.driver.mmeInDevice = "Mic";
  rig.driver.preOutputSamples = 2240;
  rig.sampleRate = 48000;
  auto sheet = MakeAudioPropSheet(rig.context, 0);
  auto& rates = Control<QComboBox>(*sheet->Page(0), "1067");
  EXPECT_EQ(Items(Control<QComboBox>(*sheet->Page(0), "1055")), (QStringList{"Off", "Mic"}));
  EXPECT_EQ(Items(rates), (QStringList{"44.100 kHz", "48.000 kHz"}));
  EXPECT_EQ(rates.currentText(), "48.000 kHz") << "the application's rate";
  EXPECT_EQ(Items(Control<QComboBox>(*sheet->Page(0), "1068")), (QStringList{"16"}));
  // One slider step is 32 samples: 2240 / 32 = 70.
  EXPECT_EQ(Control<QSlider>(*sheet->Page(0), "1071").value(), 70);
  // 2240 * 4 = 8960 samples, and 8960 / 48,000 is about 0.1867 s.
  EXPECT_EQ(Control<QLabel>(*sheet->Page(0), "1072").text(), "186.7 msec") << "2240 x 4 at 48 kHz";
  auto& outputs = Control<QComboBox>(*sheet->Page(0), "1059");
  outputs.setCurrentText("Phones");
  emit outputs.activated(outputs.currentIndex());
  // Phones has the mask 4 and Mic 4 | 32; their AND is 4, which leaves 44.1 kHz.
  EXPECT_EQ(Items(rates), (QStringList{"44.100 kHz"})) << "the output's rates ANDed with the input's";
  auto& inputs = Control<QComboBox>(*sheet->Page(0), "1055");
  inputs.setCurrentText("Off");
  emit inputs.activated(0);
  // Without an input the output's mask decides alone, and it still holds just the one rate.
  EXPECT_EQ(Items(rates), (QStringList{"44.100 kHz"}));
  sheet->accept();
  EXPECT_FALSE(rig.driver.waveInEnabled);
  EXPECT_EQ(rig.driver.mmeOutDevice, "Phones");
  // The application's 48 kHz was no longer on offer, so OK stores the rate that remained.
  EXPECT_EQ(rig.sampleRate, 44100u);
}

TEST(CAudioDevPropPage, KernelStreamingLatencyFollowsTheRenderDevicesFrameSizeRateAndBuffers) {
  AudioSetupRig rig;
  rig.audio->lists[audioengine::kWdmRenderList] = {{"Direct", true, 4 | 32}};
  // The listed core keeps answering 441 frames at any rate, so the later changes in latency come
  // from the rate and the buffer settings alone.
  rig.audio->frameSize = 441;
  // Mode 2 is the kernel streaming family, whose radio button is checked below.
  rig.driver.mode = 2;
  rig.driver.wdmBuffers = 4;
  rig.driver.wdmFramesInBuffer = 2;
  auto sheet = MakeAudioPropSheet(rig.context, 0);
  const QWidget& page = *sheet->Page(0);
  ASSERT_TRUE(Control<QRadioButton>(page, "1086").isChecked());
  const auto text = [&page](const char* id) { return Control<QLabel>(page, id).text(); };
  // (4 - 1) * 2 * 441 = 2646 frames, and 2646 / 44,100 is 0.06 s. One buffer is 882 frames, or
  // 0.02 s.
  EXPECT_EQ(text("1080"), "60.0 msec") << "(4 - 1) buffers of 2 x 441 frames at 44.1 kHz";
  EXPECT_EQ(text("1088"), "441 sample  x");
  EXPECT_EQ(text("1089"), "20.0 msec") << "one buffer";
  // A reference to the core's record of the last query, so the check after the rate change sees
  // the new query without fetching it again.
  const core::CoreKsFrameQuery& asked = rig.audio->frameQuery;
  EXPECT_EQ(std::tuple(asked.isInput, asked.device, asked.channels, asked.rate, asked.format),
            std::tuple(0, 0, 2, 44100, 1));

  // No activated signal is emitted here: the page reacts to the change of the rate box itself.
  Control<QComboBox>(page, "1067").setCurrentText("48.000 kHz");
  EXPECT_EQ(asked.rate, 48000) << "the frame size is asked again for the new rate";
  // 882 / 48,000 is 0.018375 s, shown with one decimal.
  EXPECT_EQ(text("1089"), "18.4 msec");
  Control<QSlider>(page, "1084").setValue(10);
  // Ten buffers count as nine: 9 * 882 = 7938 frames, and 7938 / 48,000 is about 0.1654 s.
  EXPECT_EQ(text("1080"), "165.4 msec") << "9 x 2 x 441 frames at 48 kHz";
  // This box sets the device frames per buffer. Going from 2 to 1 halves both latencies, to 3969
  // and 441 frames.
  Control<QComboBox>(page, "1070").setCurrentText("1");
  EXPECT_EQ(text("1080"), "82.7 msec");
  EXPECT_EQ(text("1089"), "9.2 msec");
}

TEST(CAudioDevPropPage, OkAppliesToTheCoreTheSongAndTheApplication) {
  AudioSetupRig rig;
  rig.driver.mmeOutDevice = "Speakers";
  rig.driver.waveInEnabled = false;
  rig.audioOn = false;
  // Depth 2 stands for 24 bits. The page lowers the song to 1 while opening, before any OK.
  rig.doc.SetAudioBitDepth(2);
  auto sheet = MakeAudioPropSheet(rig.context, 0);
  EXPECT_EQ(rig.doc.Player().audioBitDepth, 1u) << "24 bits is not offered for wave devices";
  Control<QComboBox>(*sheet->Page(0), "1067").setCurrentText("48.000 kHz");
  // The offset is typed in milliseconds and stored in steps of 100 nanoseconds, so -12 becomes
  // -120,000.
  Control<QLineEdit>(*sheet->Page(0), "1024").setText("-12");
  Control<QSlider>(*sheet->Page(0), "1071").setValue(20);
  // Drops the calls made while opening, so that the list below holds just what OK sends to the
  // core, in order.
  rig.audio->calls.clear();
  sheet->accept();
  EXPECT_EQ(sheet->result(), QDialog::Accepted);
  EXPECT_EQ(rig.audio->calls, (std::vector<std::string>{"select 4 0 2", "select 1 -1 0", "param 1 1", "mode 1"}));
  EXPECT_EQ(rig.doc.Player().sampleRate, 48000u);
  EXPECT_EQ(rig.doc.Player().midiToAudioDelay, -120000);
  // The application's delay is unsigned and holds 4,294,847,296 here; the cast turns it back into
  // -120,000.
  EXPECT_EQ(std::int32_t(rig.delay), -120000);
  EXPECT_EQ(rig.sampleRate, 48000u);
  // 20 slider steps of 32 samples.
  EXPECT_EQ(rig.driver.preOutputSamples, 640);
  // The port maps are rebuilt while the engine is stopped. Audio was off before the sheet opened
  // and is switched on after a successful start.
  EXPECT_EQ(rig.steps, (std::vector<std::string>{"engine off", "port maps", "engine on", "audio on"}));
}

TEST(CAudioDevPropPage, RefusedApplyKeepsTheSheetOpen) {
  struct Case {
    const char* what;
    bool engineStarts;
    const char* offset;
    std::vector<UINT> boxes;
    std::vector<std::string> steps;
  };
  // The cases stop at successive stages. The first two fail before the port maps are rebuilt, so
  // the engine stays stopped with the sheet open. In the third the settings are applied but the
  // engine refuses to start, and audio is switched off without a message.
  const Case cases[] = {
      {"the core refuses the choice", true, "0", {kStrSettingError}, {"engine off"}},
      {"an offset out of range", true, "1001", {61714}, {"engine off"}},
      {"the engine does not start again", false, "0", {}, {"engine off", "port maps", "engine on", "audio off"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AudioSetupRig rig;
    rig.driver.mmeOutDevice = "Speakers";
    rig.engineStarts = c.engineStarts;
    auto sheet = MakeAudioPropSheet(rig.context, 0);
    // The core's outputs vanish after the page opened: no family works any more.
    if (std::string(c.what).find("refuses") != std::string::npos) {
      // Emptied after the sheet was made, so that opening succeeds and the refusal comes at OK.
      rig.audio->lists[audioengine::kSoundOutList].clear();
      rig.audio->lists[audioengine::kAsioList].clear();
    }
    Control<QLineEdit>(*sheet->Page(0), "1024").setText(c.offset);
    sheet->accept();
    // Rejected is also the initial result of a dialog that has not finished, so it shows that
    // accept did not go through.
    EXPECT_EQ(sheet->result(), QDialog::Rejected) << "still open";
    EXPECT_EQ(rig.boxes.ShownIds(), c.boxes);
    EXPECT_EQ(rig.steps, c.steps);
  }
}

TEST(CAudioDevPropPage, CancelRestartsTheEngineOnTheOldSettings) {
  AudioSetupRig rig;
  // Not among the listed outputs, so opening replaces it with Speakers.
  rig.driver.mmeOutDevice = "Unplugged";
  rig.sampleRate = 22050;
  auto sheet = MakeAudioPropSheet(rig.context, 0);
  // 22,050 Hz is not offered by the listed devices. Picking the first rate gives Cancel a pending
  // change to drop.
  Control<QComboBox>(*sheet->Page(0), "1067").setCurrentIndex(0);
  rig.audio->calls.clear();
  // Cancel starts the engine that opening stopped, and does not touch the port maps or the audio
  // switch.
  sheet->reject();
  EXPECT_EQ(rig.audio->calls, std::vector<std::string>{}) << "nothing applied";
  EXPECT_EQ(rig.sampleRate, 22050u);
  EXPECT_EQ(rig.steps, (std::vector<std::string>{"engine off", "engine on"}));
  EXPECT_EQ(rig.driver.mmeOutDevice, "Speakers") << "the configuration corrected at opening stays";
}

TEST(CAudioDevPropPage, ControlPanelAnswers) {
  // The answers are told apart: E_UNEXPECTED gives the message that there is no control panel,
  // E_FAIL the one for a device that failed to open, and success shows nothing.
  const std::pair<HRESULT, std::vector<UINT>> cases[] = {
      {S_OK, {}}, {E_UNEXPECTED, {kStrNoControlPanel}}, {E_FAIL, {kStrFailedToOpenDevice}}};
  for (const auto& [answer, boxes] : cases) {
    AudioSetupRig rig;
    rig.audio->controlPanel = answer;
    rig.SaveJack("");
    auto sheet = MakeAudioPropSheet(rig.context, 0);
    Control<QPushButton>(*sheet->Page(0), "1056").click();
    EXPECT_EQ(rig.boxes.ShownIds(), boxes);
  }
}

TEST(CMixerSelectPropPage, ShowsAndTakesTheDiskSettingsAndTheMixer) {
  AudioSetupRig rig;
  rig.diskSample = 16384;
  rig.interpolation = 1;
  // Starts on page 1, so that this page is filled when its controls are read.
  auto sheet = MakeAudioPropSheet(rig.context, 1);
  auto& sizes = Control<QComboBox>(*sheet->Page(1), "1055");
  EXPECT_EQ(sizes.count(), 15);
  EXPECT_EQ(sizes.itemText(0), "8k");
  EXPECT_EQ(sizes.itemText(14), "64k");
  // 16,384 bytes are 16 * 1024.
  EXPECT_EQ(sizes.currentText(), "16k");
  EXPECT_EQ(Control<QComboBox>(*sheet->Page(1), "1070").currentText(), "Slowest Performance");
  auto& mixers = Control<QListWidget>(*sheet->Page(1), "1003");
  // An assertion, since the next line dereferences the current item.
  ASSERT_NE(mixers.currentItem(), nullptr);
  EXPECT_EQ(mixers.currentItem()->text(), "Mixer B") << "identifiers compared ignoring case";

  auto& count = Control<QLineEdit>(*sheet->Page(1), "1026");
  // 9 is outside the range for the buffer count. The refusal keeps the sheet open, and the same
  // sheet is used for the second try below.
  count.setText("9");
  sheet->accept();
  EXPECT_EQ(sheet->result(), QDialog::Rejected);
  EXPECT_EQ(rig.boxes.ShownIds(), std::vector<UINT>{61714});

  count.setText("4");
  sizes.setCurrentText("32k");
  mixers.setCurrentRow(0);
  sheet->accept();
  EXPECT_EQ(sheet->result(), QDialog::Accepted);
  // The size in the list is converted back to bytes, 32 * 1024 = 32,768, and goes to the song as
  // well as to the application.
  EXPECT_EQ(rig.doc.Player().audioBuffering.bufferSize, 32768u);
  EXPECT_EQ(rig.doc.Player().audioBuffering.bufferCount, 4u);
  // The conversion was not touched; the value 1 comes from the application's interpolation
  // setting.
  EXPECT_EQ(rig.doc.Player().audioBuffering.conversion, 1u);
  EXPECT_EQ(rig.diskSample, 32768u);
  EXPECT_EQ(rig.diskBuffers, 4u);
  EXPECT_EQ(rig.mixer, "{00000000-0000-0000-0000-00000000000A}");
}

TEST(CMixerSelectPropPage, WithoutASongNothingChanges) {
  AudioSetupRig rig;
  // Cleared before the sheet is made, so the pages see no song from the start.
  rig.context.song = nullptr;
  auto sheet = MakeAudioPropSheet(rig.context, 1);
  Control<QLineEdit>(*sheet->Page(1), "1026").setText("5");
  Control<QListWidget>(*sheet->Page(1), "1003").setCurrentRow(0);
  // OK still closes the sheet, but the count of 5 and the picked mixer are dropped: the
  // application keeps 2 buffers and its old mixer.
  sheet->accept();
  EXPECT_EQ(sheet->result(), QDialog::Accepted);
  EXPECT_EQ(rig.diskBuffers, 2u);
  EXPECT_EQ(rig.mixer, "{00000000-0000-0000-0000-00000000000B}");
}

class AudioSetupOnOfflineDevice : public core::audio::testing::DeviceFixture {};

TEST_F(AudioSetupOnOfflineDevice, OkSetsUpTheOfflineOutputSoThatItOpens) {
  // The rig works on the fixture's device core here, so the driver lists of TwoFamilies play no
  // part.
  AudioSetupRig rig(m_device.Get());
  rig.driver.mmeOutDevice = ::audio::kOfflineDeviceName;
  rig.driver.waveInEnabled = false;
  auto sheet = MakeAudioPropSheet(rig.context, 0);
  // The offline device shows up in the output list under its own name, which proves the saved name
  // was found and not replaced.
  EXPECT_EQ(Control<QComboBox>(*sheet->Page(0), "1059").currentText(), ::audio::kOfflineDeviceName);
  EXPECT_EQ(Control<QComboBox>(*sheet->Page(0), "1055").currentText(), "Off");
  Control<QSlider>(*sheet->Page(0), "1071").setValue(40);
  sheet->accept();
  // The message prints the ids of the boxes shown, which tells why a refused OK failed.
  ASSERT_EQ(sheet->result(), QDialog::Accepted) << ::testing::PrintToString(rig.boxes.ShownIds());
  EXPECT_EQ(rig.driver.mmeOutDevice, ::audio::kOfflineDeviceName);
  core::CoreWaveBufferSettings buffers;
  // Read back from the core itself, to show that OK handed over the slider value: 40 * 32 = 1280
  // samples.
  ASSERT_EQ(m_device->GetDeviceParam(1, 0, &buffers, 0), S_OK);
  EXPECT_EQ(buffers.preOutputSamples, 1280);
  // Connects the fixture before opening the device on the settings that OK left in the core.
  Connect();
  core::CoreOpenFormat format;
  EXPECT_EQ(m_device->Open(&format), S_OK);
}

} // namespace
} // namespace engineui
