/*
 * Picks a usable audio driver and device from the saved settings and, on request, applies the
 * choice to the audio core. OpenDevice starts with the saved mode (0 ASIO, 2 WDM, otherwise MME),
 * and a mode without a usable device hands over to another until one succeeds or all have failed.
 * Each attempt writes the mode and the devices it settled on back into `m_settings`, which Apply
 * then reads together with the chosen indices. The failure flags are members, so they end the
 * mutual calls and also carry over to later opens of the same object.
 */
#include "engine/audio/CAudioDriverItem.h"

#include "core/audio/CoreAudioDevice.h"

#include <algorithm>
#include <cctype>

namespace audioengine {

namespace {

// Index of the one rate mask ProbeWave reads; rates reported only in the other masks do not count.
constexpr int k16Bit = 1;

bool SameText(const std::string& a, const std::string& b) {
  // The size test comes first because std::equal takes its length from `a` alone. The casts matter
  // as well: std::tolower is undefined for negative char values.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

} // namespace

std::uint32_t NormalizeSampleRate(std::uint32_t rate) {
  const auto known = std::find_if(std::begin(kSetupRates), std::end(kSetupRates),
                                  [rate](const SetupRate& row) { return row.hz == rate; });
  return known != std::end(kSetupRates) ? rate : 44100;
}

void CAudioDevSettings::ResetMasks() {
  // Rounds up to whole 32-bit words: 32 channels give 63 / 32 = 1 word, 33 give 64 / 32 = 2. A
  // negative count is treated as 0 and yields no words.
  inWordCount = (static_cast<std::uint32_t>(std::max<LONG>(0, asioInChannels)) + 31) / 32;
  outWordCount = (static_cast<std::uint32_t>(std::max<LONG>(0, asioOutChannels)) + 31) / 32;
  inMask.assign(inWordCount, 0);
  outMask.assign(outWordCount, 0);
  // The value 3 sets bits 0 and 1, the first two channels. With a single channel the mask stays 0,
  // and with none there is no word 0 to write.
  if (asioInChannels > 1) inMask[0] = 3;
  if (asioOutChannels > 1) outMask[0] = 3;
}

void CAudioDevSettings::FreeChannelBuffers() {
  // Swapping with an empty temporary gives the memory back, which clear() would not do.
  std::vector<DWORD>().swap(inMask);
  std::vector<DWORD>().swap(outMask);
}

// Holds its own reference on `audio`, released in the destructor. A null `audio` is accepted, and
// OpenDevice then returns 0.
CAudioDriverItem::CAudioDriverItem(ICoreAudio* audio, const CAudioDevSettings* settings) : m_audio(audio) {
  if (m_audio) m_audio->AddRef();
  if (settings) m_settings = *settings;
}

CAudioDriverItem::~CAudioDriverItem() {
  if (m_audio) m_audio->Release();
}

LONG CAudioDriverItem::Count(LONG type) {
  LONG count = 0;
  return m_audio && SUCCEEDED(m_audio->GetDeviceCount(type, &count)) ? count : 0;
}

std::string CAudioDriverItem::NameOf(LONG type, LONG index) {
  char text[256] = {};
  LONG length = 0;
  if (!m_audio || FAILED(m_audio->GetDeviceName(type, index, text, sizeof(text), &length))) return {};
  return text;
}

LONG CAudioDriverItem::Find(LONG type, const std::string& name) {
  if (name.empty()) return -1;
  for (LONG i = 0, n = Count(type); i < n; ++i)
    if (SameText(NameOf(type, i), name)) return i;
  return -1;
}

// Leaves `mask` untouched on failure. It uses `m_audio` unchecked: callers pass an index from Find
// or below Count, and neither yields one without an audio object.
bool CAudioDriverItem::ProbeWave(LONG type, LONG index, LONG channels, DWORD& mask) {
  core::CoreRateMasks masks;
  if (m_audio->GetDeviceCaps(0, type, index, channels, &masks) != S_OK) return false;
  mask = masks.masks[k16Bit];
  return true;
}

// Prefers the saved device, then takes the first in list order that supports stereo with at least
// one rate. `mask` ends up with the rates of the returned device, or 0 with -1.
LONG CAudioDriverItem::ChooseOutput(LONG type, const std::string& saved, DWORD& mask) {
  const LONG savedIndex = Find(type, saved);
  if (savedIndex >= 0 && ProbeWave(type, savedIndex, 2, mask) && mask != 0) return savedIndex;
  for (LONG i = 0, n = Count(type); i < n; ++i)
    if (ProbeWave(type, i, 2, mask) && mask != 0) return i;
  mask = 0;
  return -1;
}

// An input qualifies only if it shares a rate with the output: masks 0110 and 0100 have 0100 in
// common, while 0110 and 1001 have nothing. Other devices are tried for stereo only; with another
// channel count it is the saved device or -1.
LONG CAudioDriverItem::ChooseInput(LONG type, const std::string& saved, std::uint8_t& channels, DWORD outputMask) {
  DWORD mask = 0;
  const LONG savedIndex = Find(type, saved);
  if (savedIndex >= 0 && ProbeWave(type, savedIndex, channels, mask) && (mask & outputMask)) return savedIndex;
  if (channels == 2)
    for (LONG i = 0, n = Count(type); i < n; ++i)
      if (ProbeWave(type, i, 2, mask) && (mask & outputMask)) return i;
  return -1;
}

// With `apply` false the devices are still chosen and the settings updated, but nothing is
// selected in the core.
int CAudioDriverItem::OpenDevice(bool apply) {
  m_apply = apply;
  if (!m_available || !m_audio) return 0;
  switch (m_settings.mode) {
    case 0: return TryAsio();
    case 2: return TryWdm();
    default: return TryMme();
  }
}

int CAudioDriverItem::TryAsio() {
  m_settings.mode = 0;
  auto take = [&](LONG index, const core::CoreAsioCaps& caps, bool renamed) {
    m_asio = index;
    // Compared before the new counts are stored. The saved channel masks survive when the same
    // device reports the same counts; otherwise ResetMasks rebuilds them from the counts just
    // written.
    const bool changed = caps.inputChannels != m_settings.asioInChannels || caps.outputChannels != m_settings.asioOutChannels;
    m_settings.asioInChannels = caps.inputChannels;
    m_settings.asioOutChannels = caps.outputChannels;
    if (renamed) m_settings.asioDevice = NameOf(kAsioList, index);
    if (changed || renamed) m_settings.ResetMasks();
    return Finish();
  };
  core::CoreAsioCaps caps;
  const LONG saved = Find(kAsioList, m_settings.asioDevice);
  if (saved >= 0 && m_audio->GetDeviceCaps(0, kAsioList, saved, 2, &caps) == S_OK) return take(saved, caps, false);
  for (LONG i = 0, n = Count(kAsioList); i < n; ++i)
    if (m_audio->GetDeviceCaps(0, kAsioList, i, 2, &caps) == S_OK) return take(i, caps, true);
  m_asioFailed = true;
  return TryMme();
}

int CAudioDriverItem::TryMme() {
  m_settings.mode = 1;
  // Set once MME has failed, so coming back here from WDM or ASIO moves on instead of probing
  // again.
  if (m_mmeTried) return AfterMme();
  m_output = ChooseOutput(kSoundOutList, m_settings.mmeOutDevice, m_dsRateMask);
  if (m_output < 0) return AfterMme();
  m_settings.mmeOutDevice = NameOf(kSoundOutList, m_output);
  m_input = -1;
  // A missing input is no failure: recording is switched off in the settings and the output opens
  // alone.
  if (m_settings.waveInEnabled) {
    m_input = ChooseInput(kWaveInList, m_settings.mmeInDevice, m_settings.waveInChannels, m_dsRateMask);
    if (m_input >= 0) m_settings.mmeInDevice = NameOf(kWaveInList, m_input);
    else m_settings.waveInEnabled = false;
  }
  return Finish();
}

int CAudioDriverItem::TryWdm() {
  if (m_wdmFailed) return TryMme();
  m_settings.mode = 2;
  m_wdmOutput = ChooseOutput(kWdmRenderList, m_settings.wdmOutDevice, m_wdmRateMask);
  if (m_wdmOutput < 0) {
    m_wdmFailed = true;
    return TryMme();
  }
  m_settings.wdmOutDevice = NameOf(kWdmRenderList, m_wdmOutput);
  m_wdmInput = -1;
  if (m_settings.wdmInEnabled && Count(kWdmCaptureList) > 0) {
    m_wdmInput = ChooseInput(kWdmCaptureList, m_settings.wdmInDevice, m_settings.wdmInChannels, m_wdmRateMask);
    if (m_wdmInput >= 0) m_settings.wdmInDevice = NameOf(kWdmCaptureList, m_wdmInput);
    else m_settings.wdmInEnabled = false;
  } else {
    m_settings.wdmInEnabled = false;
  }
  return Finish();
}

// Example with nothing usable, starting from mode 0: ASIO fails, MME fails, WDM fails and returns
// through TryMme to this point, where all three flags are set. `m_available` then makes later
// OpenDevice calls return 0 at once.
int CAudioDriverItem::AfterMme() {
  m_mmeTried = true;
  if (!m_wdmFailed) return TryWdm();
  if (!m_asioFailed) return TryAsio();
  m_available = false;
  return 0;
}

int CAudioDriverItem::Finish() { return m_apply ? Apply() : 1; }

// Selects the devices first, then passes the parameters, and calls SetDeviceParam last. The first
// failing call ends it with 0, and no other mode is tried from here.
int CAudioDriverItem::Apply() {
  const CAudioDevSettings& s = m_settings;
  if (s.mode == 2) {
    if (FAILED(m_audio->SelectDevice(kWdmRenderList, m_wdmOutput, 2)) ||
        FAILED(m_audio->SelectDevice(kWdmCaptureList, m_wdmInput, m_wdmInput >= 0 ? s.wdmInChannels : 0)))
      return 0;
    LONG record[3] = {};
    if (FAILED(m_audio->GetDeviceParam(2, 1, record, 0))) return 0;
    // Only the first two words are replaced; the third goes into the second call as the first call
    // left it.
    record[0] = s.wdmFramesInBuffer;
    record[1] = s.wdmBuffers;
    if (FAILED(m_audio->GetDeviceParam(2, 2, record, 0))) return 0;
  } else if (s.mode == 1) {
    if (FAILED(m_audio->SelectDevice(kSoundOutList, m_output, 2)) ||
        FAILED(m_audio->SelectDevice(kWaveInList, m_input, m_input >= 0 ? s.waveInChannels : 0)))
      return 0;
    // Only the pre-output samples: the other words 0 leave the core's settings as they are.
    core::CoreWaveBufferSettings buffers{s.preOutputSamples, 0, 0, 0, 0, 0, 0, 0};
    if (FAILED(m_audio->GetDeviceParam(1, 1, &buffers, 0))) return 0;
  } else {
    if (FAILED(m_audio->SelectDevice(kAsioList, m_asio, 2))) return 0;
    core::audio::CoreAsioChannelMasks masks;
    // The counts come from the vectors themselves, so they match the data pointers, which stay
    // valid only while the masks are not resized.
    masks.inputWordCount = static_cast<LONG>(s.inMask.size());
    masks.outputWordCount = static_cast<LONG>(s.outMask.size());
    masks.inputWords = s.inMask.data();
    masks.outputWords = s.outMask.data();
    if (FAILED(m_audio->GetDeviceParam(0, 1, &masks, 0))) return 0;
  }
  return SUCCEEDED(m_audio->SetDeviceParam(s.mode, 1)) ? 1 : 0;
}

} // namespace audioengine
