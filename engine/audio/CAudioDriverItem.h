#pragma once
// The audio driver choice: CAudioDevSettings is one driver configuration (family, devices,
// channels, latency), CAudioDriverItem turns it into a working configuration of the device
// core, falling back from one driver family to the next when the saved devices are gone.

#include "core/ICoreAudio.h"

#include <cstdint>
#include <string>
#include <vector>

namespace audioengine {

/// The device core's lists: drivers of the low-latency family, wave inputs, wave outputs and
/// the capture and render devices of the second wave family.
enum ListType : LONG { kAsioList = 0, kWaveInList = 1, kSoundOutList = 4, kWdmCaptureList = 5, kWdmRenderList = 6 };

/// The sample rates the setup offers, in the order of the bits of a device's rate mask, with
/// the block multiplier of each.
struct SetupRate {
  std::uint32_t hz;
  std::uint32_t multiplier;
};
inline constexpr SetupRate kSetupRates[8] = {{11025, 1}, {22050, 2}, {44100, 4}, {88200, 8},
                                             {32000, 3}, {48000, 4}, {64000, 6}, {96000, 8}};

/// The rate kept when it is one of 11025, 22050, 44100, 88200, 32000, 48000, 64000 and 96000;
/// any other becomes 44100.
std::uint32_t NormalizeSampleRate(std::uint32_t rate);

struct CAudioDevSettings {
  LONG mode = 1;  ///< 0 ASIO, 1 MME/DirectSound, 2 WDM
  std::string asioDevice, mmeInDevice, mmeOutDevice, wdmInDevice, wdmOutDevice;
  LONG asioInChannels = 0;
  LONG asioOutChannels = 0;
  bool waveInEnabled = true;
  bool wdmInEnabled = false;
  std::uint8_t waveInChannels = 2;
  std::uint8_t wdmInChannels = 0;
  LONG preOutputSamples = 4096;
  LONG wdmBuffers = 2;
  LONG wdmFramesInBuffer = 1;
  /// Active-channel masks: channel i active when bit i % 32 of word i / 32 is set.
  std::uint32_t inWordCount = 0, outWordCount = 0;
  std::vector<DWORD> inMask, outMask;

  /// Per direction (channels + 31) / 32 zero words, the first pair active when the direction
  /// has more than one channel.
  void ResetMasks();
  /// Frees the mask words (their counts stay).
  void FreeChannelBuffers();
  void CopyFrom(const CAudioDevSettings& other) { *this = other; }
};

class CAudioDriverItem {
 public:
  /// Holds a reference on `audio`; starts from a copy of `settings` (defaults when null).
  explicit CAudioDriverItem(ICoreAudio* audio, const CAudioDevSettings* settings = nullptr);
  ~CAudioDriverItem();
  CAudioDriverItem(const CAudioDriverItem&) = delete;
  CAudioDriverItem& operator=(const CAudioDriverItem&) = delete;

  /// Chooses a working configuration starting from the settings' mode and, with `apply`,
  /// sets it up in the core. 1, or 0 when no family works (the item then has no device) or
  /// applying fails. The chosen configuration is in Settings().
  int OpenDevice(bool apply);

  const CAudioDevSettings& Settings() const { return m_settings; }
  bool DeviceAvailable() const { return m_available; }
  LONG AsioIndex() const { return m_asio; }
  LONG OutputIndex() const { return m_output; }
  LONG InputIndex() const { return m_input; }
  LONG WdmOutputIndex() const { return m_wdmOutput; }
  LONG WdmInputIndex() const { return m_wdmInput; }

 private:
  int TryAsio();
  int TryMme();
  int TryWdm();
  int AfterMme();
  int Finish();
  int Apply();
  /// Index of `name` in list `type` (case-insensitive), or -1.
  LONG Find(LONG type, const std::string& name);
  std::string NameOf(LONG type, LONG index);
  LONG Count(LONG type);
  /// A probe that answers S_OK; the 16-bit rate mask for `channels`.
  bool ProbeWave(LONG type, LONG index, LONG channels, DWORD& mask);
  /// An output of list `type` with a 16-bit stereo rate: the saved name first, else the
  /// first that answers.
  LONG ChooseOutput(LONG type, const std::string& saved, DWORD& mask);
  /// An input of list `type` sharing a rate with `outputMask`; -1 when none.
  LONG ChooseInput(LONG type, const std::string& saved, std::uint8_t& channels, DWORD outputMask);

  ICoreAudio* m_audio;
  CAudioDevSettings m_settings;
  bool m_asioFailed = false;
  bool m_mmeTried = false;
  bool m_wdmFailed = false;
  bool m_available = true;
  bool m_apply = false;
  LONG m_asio = -1, m_output = -1, m_input = -1, m_wdmInput = -1, m_wdmOutput = -1;
  DWORD m_dsRateMask = 0;
  DWORD m_wdmRateMask = 0;
};

} // namespace audioengine
