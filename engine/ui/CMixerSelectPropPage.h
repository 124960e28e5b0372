#pragma once
// CMixerSelectPropPage: the "Others" page (102) of the "Audio Setup" sheet: the default audio
// mixer (1003, the registered mixer plug-ins), the disk buffer size (1055, 8k to 64k), the
// number of disk buffers (1026, 2 to 8) and the frequency conversion (1070). OK, while a song
// is open, hands the disk settings to the song and keeps them and the mixer in the
// application. [UI thread]

#include "engine/ui/AudioSetupContext.h"
#include "engine/ui/SetupSheet.h"

class QComboBox;
class QLineEdit;
class QListWidget;

namespace engineui {

class CMixerSelectPropPage final : public SetupPage {
 public:
  explicit CMixerSelectPropPage(const AudioSetupContext& context);

  void OnActivate() override;
  bool OnOK() override;

 private:
  const AudioSetupContext& m_context;
  QListWidget* m_mixers;
  QComboBox* m_bufferSize;
  QLineEdit* m_bufferCount;
  QComboBox* m_conversion;
};

} // namespace engineui
