#pragma once
// CAudioDevPropPage: the "Device" page (106) of the "Audio Setup" sheet. It chooses the driver
// family (JACK 1087, ALSA 1085, kernel streaming 1086) and, per family, the devices, the
// active JACK channel pairs, the latency, and for all of them the sample rate (1067), the bit
// depth (1068) and the MIDI offset (1024, -1000 to 1000 ms). The song's audio engine is
// stopped from the page's opening until OK (which applies the choice to the device core and
// restarts the engine) or Cancel (which restarts it with the old settings). [UI thread]

#include "engine/ui/AudioSetupContext.h"
#include "engine/ui/SetupSheet.h"

#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTreeWidgetItem;

namespace engineui {

class CheckPictureTree;

/// The texts of the page's messages.
inline constexpr UINT kStrNoDeviceCaps = 4000;
inline constexpr UINT kStrSettingError = 4001;
inline constexpr UINT kStrNeedOutput = 4002;
inline constexpr UINT kStrFailedToOpenDevice = 4003;
inline constexpr UINT kStrNoControlPanel = 4004;

class CAudioDevPropPage final : public SetupPage {
 public:
  explicit CAudioDevPropPage(const AudioSetupContext& context);

  void OnActivate() override;
  bool OnOK() override;
  void OnCancel() override;
  /// Probes the JACK driver again when it is shown and its last probe succeeded.
  void OnSheetActivated() override;

  /// The page's copy of the configuration, as chosen so far.
  const audioengine::CAudioDevSettings& Settings() const { return m_settings; }

 private:
  void BuildLayout();
  /// The song's engine off or on again; true without a song.
  bool EnableEngine(bool on);
  void SetMode(LONG mode);
  /// A probe of the device, asked once more when the device is busy now.
  HRESULT Probe(LONG type, LONG index, LONG channels, void* record);
  /// The list index of `box`'s choice, found again by name when the list changed; -1 for
  /// "Off"; -2 (after message 4003 and going back to the previous choice) when it is gone.
  LONG ChosenIndex(QComboBox& box, LONG type);
  /// Goes back to `box`'s previous choice after message `message`.
  void Refuse(QComboBox& box, UINT message, const QString& text);
  void Accept(QComboBox& box);

  void ProbeAsio();
  void OnWaveOutput(LONG type);
  void OnWaveInput(LONG type);
  void OnControlPanel();
  /// Lists the rates of `mask` and selects the application's, else the highest.
  void FillRates(DWORD mask);
  void FillBitDepths(bool with24Bits);
  void RefreshWaveRates();
  void UpdateLatency();
  void BuildChannelTrees();
  void OnChannelPair(CheckPictureTree& tree, bool output, QTreeWidgetItem* item);
  std::vector<DWORD> MaskOf(const CheckPictureTree& tree, LONG channels) const;
  /// The chosen rate in Hz and its block multiplier; 0 when none is chosen.
  std::uint32_t Rate() const;
  std::uint32_t Multiplier() const;

  const AudioSetupContext& m_context;
  audioengine::CAudioDevSettings m_settings;
  LONG m_mode = 1;
  QRadioButton* m_modeButtons[3];
  QGroupBox* m_groups[3];
  QComboBox* m_asio;
  QPushButton* m_controlPanel;
  CheckPictureTree* m_inTree;
  CheckPictureTree* m_outTree;
  QLabel* m_asioLatency;
  QComboBox* m_mmeIn;
  QComboBox* m_mmeOut;
  QCheckBox* m_mmeMono;
  QSlider* m_mmeLatency;
  QLabel* m_mmeLatencyText;
  QComboBox* m_wdmIn;
  QComboBox* m_wdmOut;
  QCheckBox* m_wdmMono;
  QSlider* m_wdmBuffers;
  QLabel* m_wdmLatencyText;
  QComboBox* m_wdmFrames;
  QLabel* m_wdmSamples;
  QLabel* m_wdmTime;
  QComboBox* m_rates;
  QComboBox* m_depths;
  QLineEdit* m_offset;
  core::CoreAsioCaps m_asioCaps;
  DWORD m_outputMask = 0, m_inputMask = 0;
  bool m_asioProbed = false;
  bool m_applied = false;
  bool m_filling = false;
};

} // namespace engineui
