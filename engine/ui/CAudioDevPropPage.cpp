/*
 * Runs one settings page on a private copy of the driver configuration, m_settings, which reaches
 * the application and the device core when OnOK applies it. OnActivate stops the song's engine,
 * fills the widgets and ends in SetMode, which probes the devices of the chosen driver family.
 * Probe results flow one way: device capabilities give a rate mask, the mask fills the rate list,
 * and the chosen rate drives the latency texts. A device choice is kept after a successful probe;
 * otherwise the box returns to its last accepted row. OnOK and OnCancel share m_applied to decide
 * who must stop or restart the engine.
 */
#include "engine/ui/CAudioDevPropPage.h"

#include "engine/ui/CheckPictureTree.h"
#include "platform/sys/MessageBox.h"
#include "song/CVelmoDoc.h"
#include "widgets/DialogNumbers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <array>
#include <string>

namespace engineui {
namespace {

using audioengine::kAsioList;
using audioengine::kSetupRates;
using audioengine::kSoundOutList;
using audioengine::kWaveInList;
using audioengine::kWdmCaptureList;
using audioengine::kWdmRenderList;

constexpr long kOffsetLimitMs = 1000;
// Offsets are stored in 100-ns units, so the limit of 1000 ms becomes 10,000,000, which fits a
// signed 32-bit value.
constexpr LONG kDelayUnitsPerMs = 10000;
// One slider step is 32 samples: the range 14 to 128 set in BuildLayout covers 448 to 4096
// samples.
constexpr int kPreOutputStep = 32;
// These codes serve as the data of the depth items, the song's depth value, the index into a
// device's rate masks and the format of the frame query, so they cannot be renumbered for one use
// alone.
constexpr int k16Bit = 1, k24Bit = 2;
/// A rate item carries the rate and, above bit 24, its block multiplier.
constexpr std::uint32_t kMultiplierShift = 24;
constexpr const char* kCaption = "Zolm";

void Show(UINT id, const QString& text) {
  sys::MessageBox(id, text.toStdString(), kCaption, sys::MB_OK | sys::MB_ICONEXCLAMATION);
}

// Indexed by message id minus kStrNoDeviceCaps, so the order must follow the ids 4000 to 4004.
const QString kMessages[] = {"Failed to get the device capability", "Setting Error",
                             "This application requires at least one output channel", "Failed to Open %1",
                             "The device does not have the Control Panel"};

// `id` must be one of the five message ids, as the index is not checked. The name is used for
// kStrFailedToOpenDevice, whose text holds the %1.
QString Message(UINT id, const QString& name = {}) {
  const QString& text = kMessages[id - kStrNoDeviceCaps];
  return id == kStrFailedToOpenDevice ? text.arg(name) : text;
}

// Asks twice: first without a buffer to learn the length, then with one of that size. The result
// ends at the first NUL, and it is empty when either call fails or the length is not positive.
QString DeviceName(ICoreAudio& audio, LONG type, LONG index) {
  LONG length = 0;
  if (FAILED(audio.GetDeviceName(type, index, nullptr, 1, &length)) || length <= 0) return {};
  std::string name(std::size_t(length), '\0');
  if (FAILED(audio.GetDeviceName(type, index, name.data(), length, &length))) return {};
  return QString::fromStdString(name.c_str());
}

QString Msec(double samples, std::uint32_t rate) {
  return QString::asprintf("%.1f msec", rate ? samples / (rate / 1000.0) : 0.0);
}

QComboBox* Combo(const char* id) {
  auto* box = new QComboBox;
  box->setObjectName(id);
  return box;
}

QLabel* Text(const char* id) {
  auto* label = new QLabel;
  label->setObjectName(id);
  return label;
}

QSlider* Slider(const char* id) {
  auto* slider = new QSlider(Qt::Horizontal);
  slider->setObjectName(id);
  return slider;
}

} // namespace

// The widgets start without a parent and get one when BuildLayout places them in layouts. The page
// keeps a reference to `context`, not a copy. Device lists stay empty until OnActivate.
CAudioDevPropPage::CAudioDevPropPage(const AudioSetupContext& context)
    : m_context(context),
      m_asio(Combo("1064")),
      m_controlPanel(new QPushButton("Control Panel")),
      m_inTree(new CheckPictureTree),
      m_outTree(new CheckPictureTree),
      m_asioLatency(Text("1066")),
      m_mmeIn(Combo("1055")),
      m_mmeOut(Combo("1059")),
      m_mmeMono(new QCheckBox("Mono")),
      m_mmeLatency(Slider("1071")),
      m_mmeLatencyText(Text("1072")),
      m_wdmIn(Combo("1057")),
      m_wdmOut(Combo("1069")),
      m_wdmMono(new QCheckBox("Mono")),
      m_wdmBuffers(Slider("1084")),
      m_wdmLatencyText(Text("1080")),
      m_wdmFrames(Combo("1070")),
      m_wdmSamples(Text("1088")),
      m_wdmTime(Text("1089")),
      m_rates(Combo("1067")),
      m_depths(Combo("1068")) {
  setObjectName("106");
  BuildLayout();
}

// Ranges are set before the signals are connected, so setting them does not run UpdateLatency on a
// half-built page. m_offset is created here, not in the constructor's initializers.
void CAudioDevPropPage::BuildLayout() {
  m_controlPanel->setObjectName("1056");
  m_inTree->setObjectName("1005");
  m_outTree->setObjectName("1065");
  m_mmeMono->setObjectName("1060");
  m_wdmMono->setObjectName("1022");
  auto* layout = new QGridLayout(this);
  const char* modeNames[3] = {"JACK", "ALSA", "Kernel Streaming"};
  const char* modeIds[3] = {"1087", "1085", "1086"};
  for (LONG mode = 0; mode < 3; ++mode) {
    m_modeButtons[mode] = new QRadioButton(modeNames[mode]);
    m_modeButtons[mode]->setObjectName(modeIds[mode]);
    m_groups[mode] = new QGroupBox;
    layout->addWidget(m_modeButtons[mode], 0, int(mode));
    layout->addWidget(m_groups[mode], 1, int(mode));
    // `clicked` comes from the user alone; checking a button in code does not emit it, which is
    // why OnActivate calls SetMode itself.
    QObject::connect(m_modeButtons[mode], &QRadioButton::clicked, this, [this, mode] { SetMode(mode); });
  }

  auto* asio = new QGridLayout(m_groups[0]);
  asio->addWidget(new QLabel("Device"), 0, 0);
  asio->addWidget(m_asio, 0, 1);
  asio->addWidget(m_controlPanel, 1, 1);
  asio->addWidget(new QLabel("In"), 2, 0);
  asio->addWidget(m_inTree, 2, 1);
  asio->addWidget(new QLabel("Out"), 3, 0);
  asio->addWidget(m_outTree, 3, 1);
  asio->addWidget(m_asioLatency, 4, 1);

  auto* mme = new QGridLayout(m_groups[1]);
  mme->addWidget(new QLabel("Input Device"), 0, 0);
  mme->addWidget(m_mmeIn, 0, 1);
  mme->addWidget(m_mmeMono, 1, 1);
  mme->addWidget(new QLabel("Output Device"), 2, 0);
  mme->addWidget(m_mmeOut, 2, 1);
  mme->addWidget(m_mmeLatency, 3, 0, 1, 2);
  mme->addWidget(m_mmeLatencyText, 4, 1);
  m_mmeLatency->setRange(14, 128);

  auto* wdm = new QGridLayout(m_groups[2]);
  wdm->addWidget(new QLabel("Input Device"), 0, 0);
  wdm->addWidget(m_wdmIn, 0, 1);
  wdm->addWidget(m_wdmMono, 1, 1);
  wdm->addWidget(new QLabel("Output Device"), 2, 0);
  wdm->addWidget(m_wdmOut, 2, 1);
  wdm->addWidget(m_wdmBuffers, 3, 0, 1, 2);
  wdm->addWidget(m_wdmLatencyText, 4, 1);
  wdm->addWidget(new QLabel("Buffer Size :"), 5, 0);
  wdm->addWidget(m_wdmFrames, 5, 1);
  wdm->addWidget(m_wdmSamples, 6, 0);
  wdm->addWidget(m_wdmTime, 6, 1);
  // At least two buffers, because the latency text counts one fewer than the slider's value.
  m_wdmBuffers->setRange(2, 40);

  auto* common = new QGridLayout;
  common->addWidget(new QLabel("Sampling Rate"), 0, 0);
  common->addWidget(m_rates, 0, 1);
  common->addWidget(new QLabel("Bit Depth"), 1, 0);
  common->addWidget(m_depths, 1, 1);
  m_offset = AddNumberField(*common, 2, "MIDI Offset Time", 1024, 1040, -kOffsetLimitMs, kOffsetLimitMs);
  layout->addLayout(common, 2, 0, 1, 3);

  // `activated` is emitted for a user's choice and not for setCurrentIndex, so putting a box back
  // in Refuse does not start another probe.
  QObject::connect(m_asio, &QComboBox::activated, this, [this] { ProbeAsio(); });
  QObject::connect(m_controlPanel, &QPushButton::clicked, this, [this] { OnControlPanel(); });
  QObject::connect(m_mmeOut, &QComboBox::activated, this, [this] { OnWaveOutput(kSoundOutList); });
  QObject::connect(m_mmeIn, &QComboBox::activated, this, [this] { OnWaveInput(kWaveInList); });
  QObject::connect(m_wdmOut, &QComboBox::activated, this, [this] { OnWaveOutput(kWdmRenderList); });
  QObject::connect(m_wdmIn, &QComboBox::activated, this, [this] { OnWaveInput(kWdmCaptureList); });
  // The channel count is part of the probe, so a change of Mono asks the input device again and
  // may change the offered rates.
  QObject::connect(m_mmeMono, &QCheckBox::clicked, this, [this](bool mono) {
    m_settings.waveInChannels = mono ? 1 : 2;
    OnWaveInput(kWaveInList);
  });
  QObject::connect(m_wdmMono, &QCheckBox::clicked, this, [this](bool mono) {
    m_settings.wdmInChannels = mono ? 1 : 2;
    OnWaveInput(kWdmCaptureList);
  });
  // Unlike `activated`, these signals also fire when code changes the value. UpdateLatency
  // therefore runs while lists are being filled and must cope with an empty rate list.
  for (QSlider* slider : {m_mmeLatency, m_wdmBuffers})
    QObject::connect(slider, &QSlider::valueChanged, this, [this] { UpdateLatency(); });
  for (QComboBox* box : {m_rates, m_wdmFrames})
    QObject::connect(box, &QComboBox::currentIndexChanged, this, [this] { UpdateLatency(); });
  m_inTree->onToggle = [this](QTreeWidgetItem* item) { OnChannelPair(*m_inTree, false, item); };
  m_outTree->onToggle = [this](QTreeWidgetItem* item) { OnChannelPair(*m_outTree, true, item); };
}

// Order matters: the engine stops before the device is opened, the settings are read back before
// the widgets show them, and the mode is set last. Items are appended without clearing the boxes,
// so this counts on running once per page.
void CAudioDevPropPage::OnActivate() {
  m_filling = true;
  // The unsigned value holds signed bits: 0xFFFE7960 reads as -100000, shown as -10 ms.
  const auto delay = std::int32_t(m_context.midiToAudioDelay ? *m_context.midiToAudioDelay : 0);
  m_offset->setText(QString::number(delay / kDelayUnitsPerMs));
  EnableEngine(false);
  if (m_context.driver) m_settings = *m_context.driver;
  if (m_context.audio) {
    // The item works on the page's copy. Whatever OpenDevice leaves in the settings is taken over
    // by both the page and the application, and the page opens whether or not the call succeeds.
    audioengine::CAudioDriverItem item(m_context.audio, &m_settings);
    item.OpenDevice(false);
    m_settings = item.Settings();
    if (m_context.driver) *m_context.driver = m_settings;
  }
  // A disabled input gets an empty saved name, which matches no device, so its box falls back to
  // the first row, "Off". The last field tells which boxes have that row.
  const std::array<std::tuple<QComboBox*, LONG, std::string, bool>, 5> boxes{{
      {m_asio, kAsioList, m_settings.asioDevice, false},
      {m_mmeOut, kSoundOutList, m_settings.mmeOutDevice, false},
      {m_mmeIn, kWaveInList, m_settings.waveInEnabled ? m_settings.mmeInDevice : std::string(), true},
      {m_wdmOut, kWdmRenderList, m_settings.wdmOutDevice, false},
      {m_wdmIn, kWdmCaptureList, m_settings.wdmInEnabled ? m_settings.wdmInDevice : std::string(), true},
  }};
  for (const auto& [box, type, saved, withOff] : boxes) {
    if (withOff) box->addItem("Off", -1);
    LONG count = 0;
    if (m_context.audio && FAILED(m_context.audio->GetDeviceCount(type, &count))) count = 0;
    int chosen = -1;
    for (LONG i = 0; i < count; ++i) {
      // The item data is the device's list index, not the row. With "Off" in row 0, device 1 sits
      // in row 2 and carries 1.
      box->addItem(DeviceName(*m_context.audio, type, i), int(i));
      // Case is ignored, and the first match wins when two devices share a name.
      if (chosen < 0 && !saved.empty() && box->itemText(box->count() - 1).compare(QString::fromStdString(saved), Qt::CaseInsensitive) == 0)
        chosen = box->count() - 1;
    }
    // The saved device, else the first entry ("Off" for an input, also a disabled one).
    box->setCurrentIndex(std::max(chosen, 0));
    // Records the preselected row, so that a probe that fails later has a row to go back to.
    Accept(*box);
  }
  // Samples to slider steps: 1024 gives 32. The slider itself limits values outside its range.
  m_mmeLatency->setValue(int(m_settings.preOutputSamples / kPreOutputStep));
  for (int frames = 1; frames <= 10; ++frames) m_wdmFrames->addItem(QString::number(frames), frames);
  // Row n stands for n + 1 frames, so the saved count is limited to 1 to 10 and lowered by one;
  // UpdateLatency and OnOK add it back.
  m_wdmFrames->setCurrentIndex(std::clamp(int(m_settings.wdmFramesInBuffer), 1, 10) - 1);
  m_mmeMono->setChecked(m_settings.waveInChannels == 1);
  m_wdmMono->setChecked(m_settings.wdmInChannels == 1);
  BuildChannelTrees();
  // Must come before SetMode: OnWaveOutput and OnWaveInput return at once while the flag is set,
  // and the first probe would be skipped.
  m_filling = false;
  // The mode indexes the three-element button and group arrays, so a saved value outside 0 to 2 is
  // limited first.
  const LONG mode = std::clamp<LONG>(m_settings.mode, 0, 2);
  m_modeButtons[mode]->setChecked(true);
  SetMode(mode);
}

// m_mode is set first because RefreshWaveRates and UpdateLatency read it. Output is probed before
// input, so the rate list after the input probe combines both masks. 24 bits are offered in JACK
// mode alone.
void CAudioDevPropPage::SetMode(LONG mode) {
  m_mode = mode;
  for (LONG i = 0; i < 3; ++i) m_groups[i]->setEnabled(i == mode);
  FillBitDepths(mode == 0);
  if (mode == 0) {
    ProbeAsio();
  } else {
    if (mode == 2) m_wdmBuffers->setValue(int(std::clamp<LONG>(m_settings.wdmBuffers, 2, 40)));
    OnWaveOutput(mode == 1 ? kSoundOutList : kWdmRenderList);
    OnWaveInput(mode == 1 ? kWaveInList : kWdmCaptureList);
  }
  UpdateLatency();
}

// `record` must fit the list: CoreAsioCaps for kAsioList, CoreRateMasks for the wave and kernel
// streaming lists. Callers compare with S_OK, so a device still answering S_FALSE the second time
// counts as failed.
HRESULT CAudioDevPropPage::Probe(LONG type, LONG index, LONG channels, void* record) {
  if (!m_context.audio) return E_FAIL;
  HRESULT result = m_context.audio->GetDeviceCaps(0, type, index, channels, record);
  if (result == S_FALSE) result = m_context.audio->GetDeviceCaps(0, type, index, channels, record);
  return result;
}

// Keeps the row, not the device index, in a property of the box; Refuse reads it back.
void CAudioDevPropPage::Accept(QComboBox& box) { box.setProperty("previous", box.currentIndex()); }

// The wave handlers write masks and settings after a successful probe only, so the row restored
// here still agrees with them.
void CAudioDevPropPage::Refuse(QComboBox& box, UINT message, const QString& text) {
  Show(message, text);
  box.setCurrentIndex(box.property("previous").toInt());
}

// An index stored in the box is trusted only if the device core still gives it the shown name. If
// device 2 was removed and the chosen one moved from 3 to 2, the search by name returns 2. An
// empty box also gives -2, without a message.
LONG CAudioDevPropPage::ChosenIndex(QComboBox& box, LONG type) {
  if (box.currentIndex() < 0) return -2;
  const LONG index = box.currentData().toInt();
  if (index < 0 || !m_context.audio) return index;
  if (DeviceName(*m_context.audio, type, index) == box.currentText()) return index;
  // The list changed since the box was filled: find the device by its name.
  LONG count = 0;
  m_context.audio->GetDeviceCount(type, &count);
  for (LONG i = 0; i < count; ++i)
    if (DeviceName(*m_context.audio, type, i) == box.currentText()) return i;
  Refuse(box, kStrFailedToOpenDevice, Message(kStrFailedToOpenDevice, box.currentText()));
  return -2;
}

// m_asioProbed is cleared first. If closing the failure message activates the sheet again,
// OnSheetActivated then finds it false and does not repeat the probe and the message.
void CAudioDevPropPage::ProbeAsio() {
  m_asioProbed = false;
  const LONG index = m_asio->currentIndex() >= 0 ? m_asio->currentData().toInt() : -1;
  core::CoreAsioCaps caps;
  const HRESULT result = index >= 0 ? Probe(kAsioList, index, 2, &caps) : E_FAIL;
  m_controlPanel->setEnabled(result == S_OK);
  if (index < 0) {
    // With no device the rate list is emptied, so Rate() is 0 and OnOK refuses.
    FillRates(0);
    return;
  }
  if (result != S_OK) {
    Refuse(*m_asio, kStrFailedToOpenDevice, Message(kStrFailedToOpenDevice, m_asio->currentText()));
    return;
  }
  m_asioCaps = caps;
  m_asioProbed = true;
  m_settings.asioDevice = m_asio->currentText().toStdString();
  Accept(*m_asio);
  // Saved masks fit one channel count. When the driver reports another, they are reset and the
  // trees rebuilt from them; with equal counts the trees stay untouched, so a repeated probe keeps
  // the user's ticks.
  if (caps.inputChannels != m_settings.asioInChannels || caps.outputChannels != m_settings.asioOutChannels) {
    m_settings.asioInChannels = caps.inputChannels;
    m_settings.asioOutChannels = caps.outputChannels;
    m_settings.ResetMasks();
    BuildChannelTrees();
  }
  FillRates(caps.rateMask);
  UpdateLatency();
}

void CAudioDevPropPage::OnWaveOutput(LONG type) {
  if (m_filling) return;
  QComboBox& box = type == kSoundOutList ? *m_mmeOut : *m_wdmOut;
  const LONG index = ChosenIndex(box, type);
  if (index == -2) return;
  core::CoreRateMasks masks;
  if (Probe(type, index, 2, &masks) != S_OK) {
    Refuse(box, kStrFailedToOpenDevice, Message(kStrFailedToOpenDevice, box.currentText()));
    return;
  }
  // ChosenIndex may have found the device at a new index. Storing it lets the next check succeed
  // at once, and UpdateLatency reads it for its query.
  box.setItemData(box.currentIndex(), int(index));
  Accept(box);
  m_outputMask = masks.masks[k16Bit];
  (type == kSoundOutList ? m_settings.mmeOutDevice : m_settings.wdmOutDevice) = box.currentText().toStdString();
  RefreshWaveRates();
}

void CAudioDevPropPage::OnWaveInput(LONG type) {
  if (m_filling) return;
  const bool wave = type == kWaveInList;
  QComboBox& box = wave ? *m_mmeIn : *m_wdmIn;
  bool& enabled = wave ? m_settings.waveInEnabled : m_settings.wdmInEnabled;
  std::uint8_t& channels = wave ? m_settings.waveInChannels : m_settings.wdmInChannels;
  const LONG index = ChosenIndex(box, type);
  if (index == -2) return;
  // "Off" needs no probe. The old input mask may stay, since RefreshWaveRates ignores it while the
  // input is disabled.
  if (index == -1) {
    enabled = false;
    Accept(box);
    RefreshWaveRates();
    return;
  }
  // Mono stays 1 and any other value, such as 0, becomes 2, so the probe asks for one or two
  // channels.
  if (channels != 1) channels = 2;
  core::CoreRateMasks masks;
  if (Probe(type, index, channels, &masks) != S_OK) {
    Refuse(box, kStrNoDeviceCaps, Message(kStrNoDeviceCaps));
    return;
  }
  box.setItemData(box.currentIndex(), int(index));
  Accept(box);
  enabled = true;
  m_inputMask = masks.masks[k16Bit];
  (wave ? m_settings.mmeInDevice : m_settings.wdmInDevice) = box.currentText().toStdString();
  RefreshWaveRates();
}

// With an input on, a rate must be supported by both devices: output bits 0111 and input bits 0110
// leave 0110. With no common bit the list is empty. JACK mode returns early, as ProbeAsio fills
// its rates from the driver's own mask.
void CAudioDevPropPage::RefreshWaveRates() {
  if (m_mode == 0) return;
  const bool inputOn = m_mode == 1 ? m_settings.waveInEnabled : m_settings.wdmInEnabled;
  FillRates(inputOn ? (m_outputMask & m_inputMask) : m_outputMask);
  UpdateLatency();
}

// Bit n of `mask` stands for kSetupRates[n]. Each refill selects the application's rate again, not
// the row chosen before. The fallback compares Hz, so it does not depend on the table's order; an
// empty mask selects nothing.
void CAudioDevPropPage::FillRates(DWORD mask) {
  const std::uint32_t wanted = m_context.sampleRate ? *m_context.sampleRate : 44100;
  m_rates->clear();
  int chosen = -1, highest = -1;
  std::uint32_t highestHz = 0;
  for (std::size_t bit = 0; bit < std::size(kSetupRates); ++bit) {
    if (!(mask & (1u << bit))) continue;
    const auto& rate = kSetupRates[bit];
    // Rate and multiplier share one number: 44100 with multiplier 2 is 0x0200AC44. Rates must stay
    // below 2^24 for this to work; Rate() and Multiplier() take the parts out.
    m_rates->addItem(QString::asprintf("%.3f kHz", rate.hz / 1000.0), rate.hz | (rate.multiplier << kMultiplierShift));
    if (rate.hz == wanted) chosen = m_rates->count() - 1;
    if (rate.hz > highestHz) {
      highestHz = rate.hz;
      highest = m_rates->count() - 1;
    }
  }
  m_rates->setCurrentIndex(chosen >= 0 ? chosen : highest);
}

void CAudioDevPropPage::FillBitDepths(bool with24Bits) {
  m_depths->clear();
  m_depths->addItem("16", k16Bit);
  if (with24Bits) m_depths->addItem("24", k24Bit);
  const std::uint32_t current = m_context.song ? m_context.song->Player().audioBitDepth : k16Bit;
  const int offered = m_depths->findData(int(current));
  m_depths->setCurrentIndex(offered >= 0 ? offered : 0);
  // A song whose depth is not offered, such as 24 bits outside JACK mode, is set to 16 bits right
  // here, not in OnOK.
  if (offered < 0 && m_context.song) m_context.song->SetAudioBitDepth(k16Bit);
}

// Keeps the low 24 bits: 0x0200AC44 gives 0xAC44, which is 44100.
std::uint32_t CAudioDevPropPage::Rate() const {
  return m_rates->currentIndex() >= 0 ? (m_rates->currentData().toUInt() & ((1u << kMultiplierShift) - 1)) : 0;
}

std::uint32_t CAudioDevPropPage::Multiplier() const {
  return m_rates->currentIndex() >= 0 ? m_rates->currentData().toUInt() >> kMultiplierShift : 0;
}

void CAudioDevPropPage::UpdateLatency() {
  const std::uint32_t rate = Rate();
  m_asioLatency->setText(m_asioProbed ? Msec(m_asioCaps.outputLatencyFrames, rate) : QString());
  // Slider 32 with multiplier 1 is 1024 samples, or 23.2 msec at 44100 Hz.
  m_mmeLatencyText->setText(Msec(double(m_mmeLatency->value() * kPreOutputStep) * Multiplier(), rate));
  // The frame size of the chosen render device in stereo 16-bit at this rate.
  core::CoreKsFrameQuery query;
  query.device = m_wdmOut->currentIndex() >= 0 ? LONG(m_wdmOut->currentData().toInt()) : -1;
  query.rate = LONG(rate);
  query.format = k16Bit;
  LONG frameSize = 0;
  // The device is asked only in kernel streaming mode with a device and a rate chosen. The address
  // of frameSize travels as an integer argument and receives the answer; when this fails, the
  // three kernel streaming texts are blank.
  const bool known = m_mode == 2 && m_context.audio && query.device >= 0 && rate &&
                     SUCCEEDED(m_context.audio->GetDeviceParam(2, 0, &query, reinterpret_cast<std::intptr_t>(&frameSize)));
  const int frames = m_wdmFrames->currentIndex() + 1;
  // One buffer is left out of the count: 5 buffers of 2 frames with 480 samples each give 4 * 2 *
  // 480 = 3840 samples, 80.0 msec at 48000 Hz. The time of a single buffer, shown below, is 20.0
  // msec.
  m_wdmLatencyText->setText(known ? Msec(double(m_wdmBuffers->value() - 1) * frames * frameSize, rate) : QString());
  m_wdmSamples->setText(known ? QString::asprintf("%d sample  x", int(frameSize)) : QString());
  m_wdmTime->setText(known ? Msec(double(frames) * frameSize, rate) : QString());
}

void CAudioDevPropPage::BuildChannelTrees() {
  for (const auto& [tree, channels, channelMask] :
       {std::tuple{m_inTree, m_settings.asioInChannels, &m_settings.inMask},
        std::tuple{m_outTree, m_settings.asioOutChannels, &m_settings.outMask}}) {
    tree->clear();
    const auto* mask = channelMask;  // clang 14 cannot capture a structured binding
    // One item per pair, with an odd last channel getting a pair too: 5 channels give 1/2, 3/4 and
    // 5/6.
    for (LONG first = 0; first < channels; first += 2) {
      auto* item = new QTreeWidgetItem(tree, {QString::asprintf("%d/%d", int(first + 1), int(first + 2))});
      // Channel 33 is bit 1 of word 1. Channels past the end of the mask count as inactive.
      const auto active = [mask](LONG channel) {
        const std::size_t word = std::size_t(channel / 32);
        return word < mask->size() && ((*mask)[word] & (1u << (channel % 32)));
      };
      // A pair is ticked when either channel is active. As MaskOf sets both bits of a ticked pair,
      // a half-active pair becomes fully active on OK.
      CheckPictureTree::SetImage(item, active(first) || active(first + 1) ? 1 : 0);
    }
  }
}

void CAudioDevPropPage::OnChannelPair(CheckPictureTree& tree, bool output, QTreeWidgetItem* item) {
  const bool checked = CheckPictureTree::Image(item) != 0;
  // The last ticked output pair cannot be cleared, while the inputs may all be off.
  if (checked && output) {
    int others = 0;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
      if (tree.topLevelItem(i) != item && CheckPictureTree::Image(tree.topLevelItem(i))) ++others;
    if (others == 0) {
      Show(kStrNeedOutput, Message(kStrNeedOutput));
      return;
    }
  }
  CheckPictureTree::SetImage(item, checked ? 0 : 1);
}

// The reverse of BuildChannelTrees: item n stands for channels 2n and 2n + 1. The word count is
// rounded up, so 34 channels take 2 words and 0 channels take none.
std::vector<DWORD> CAudioDevPropPage::MaskOf(const CheckPictureTree& tree, LONG channels) const {
  std::vector<DWORD> words(std::size_t((std::max<LONG>(0, channels) + 31) / 32), 0);
  for (int pair = 0; pair < tree.topLevelItemCount(); ++pair) {
    if (!CheckPictureTree::Image(tree.topLevelItem(pair))) continue;
    for (int channel = 2 * pair; channel < 2 * pair + 2; ++channel)
      if (std::size_t(channel / 32) < words.size()) words[std::size_t(channel / 32)] |= 1u << (channel % 32);
  }
  return words;
}

void CAudioDevPropPage::OnControlPanel() {
  if (!m_context.audio || m_asio->currentIndex() < 0) return;
  auto window = reinterpret_cast<void*>(this->window()->winId());
  const HRESULT result = m_context.audio->GetDeviceParam(0, 0, window, m_asio->currentData().toInt());
  // This code is told apart from other failures: it means the driver has no panel, not that the
  // device did not open.
  if (result == E_UNEXPECTED)
    Show(kStrNoControlPanel, Message(kStrNoControlPanel));
  else if (FAILED(result))
    Show(kStrFailedToOpenDevice, Message(kStrFailedToOpenDevice, m_asio->currentText()));
}

void CAudioDevPropPage::OnSheetActivated() {
  if (m_mode == 0 && m_asioProbed) ProbeAsio();
}

bool CAudioDevPropPage::OnOK() {
  long offset = 0;
  // Input is checked before anything is changed, so a refusal up to the next check leaves song,
  // driver and engine as they were.
  if (!ReadNumberInRange(*m_offset, -kOffsetLimitMs, kOffsetLimitMs, offset)) return false;
  const std::uint32_t rate = Rate();
  if (rate == 0 || m_depths->currentIndex() < 0 || !m_context.audio) {
    Show(kStrSettingError, Message(kStrSettingError));
    return false;
  }
  song::CVelmoDoc* song = m_context.song;
  // A second OK after a later page refused: the engine runs again since the first.
  if (m_applied) EnableEngine(false);
  // The song may refuse the rate; this comes before the application's rate and the driver settings
  // are written.
  if (song && !song->SetSampleRate(rate)) return false;
  if (song) song->SetAudioBitDepth(m_depths->currentData().toUInt());
  if (m_context.sampleRate) *m_context.sampleRate = rate;
  m_settings.mode = m_mode;
  m_settings.inMask = MaskOf(*m_inTree, m_settings.asioInChannels);
  m_settings.outMask = MaskOf(*m_outTree, m_settings.asioOutChannels);
  // The word counts must match the mask vectors stored just before.
  m_settings.inWordCount = std::uint32_t(m_settings.inMask.size());
  m_settings.outWordCount = std::uint32_t(m_settings.outMask.size());
  m_settings.preOutputSamples = m_mmeLatency->value() * kPreOutputStep;
  m_settings.wdmBuffers = m_wdmBuffers->value();
  m_settings.wdmFramesInBuffer = m_wdmFrames->currentIndex() + 1;
  audioengine::CAudioDriverItem item(m_context.audio, &m_settings);
  // The driver configuration is written back and m_applied set only after the device has opened
  // with the new settings.
  if (!item.OpenDevice(true)) {
    Show(kStrSettingError, Message(kStrSettingError));
    return false;
  }
  m_applied = true;
  m_settings = item.Settings();
  if (m_context.driver) *m_context.driver = m_settings;
  const std::int64_t delay = std::int64_t(offset) * kDelayUnitsPerMs;
  // Stored as the signed bits OnActivate reads back: -10 ms becomes -100000, kept as 0xFFFE7960.
  // The song gets the signed 64-bit value.
  if (m_context.midiToAudioDelay) *m_context.midiToAudioDelay = std::uint32_t(std::int32_t(delay));
  if (song) song->SetMidiToAudioDelay(delay);
  // The port maps are rebuilt from the newly opened device before the engine starts again.
  if (m_context.rebuildPortMaps) m_context.rebuildPortMaps();
  if (!song) return true;
  // If the engine does not start, the audio switch is turned off and the page refuses. If it
  // starts while the switch is off, the switch is turned on below.
  if (!EnableEngine(true)) {
    if (m_context.switchAudio) m_context.switchAudio(false);
    return false;
  }
  if (m_context.audioOn && m_context.switchAudio && !m_context.audioOn()) m_context.switchAudio(true);
  return true;
}

// A context without the enableEngine step also counts as success, so callers need not check for
// it.
bool CAudioDevPropPage::EnableEngine(bool on) {
  return !m_context.song || !m_context.enableEngine || m_context.enableEngine(on);
}

// Once OnOK has applied the settings, the restart was its task; otherwise the engine stopped by
// OnActivate is started here.
void CAudioDevPropPage::OnCancel() {
  if (!m_applied) EnableEngine(true);
}

} // namespace engineui
