/*
 * Adds both pages before choosing the active one, since `startPage` is an index into the pages
 * already added; the sheet belongs to the caller through the returned pointer.
 */
#include "engine/ui/CAudioPropSheet.h"

#include "engine/ui/CAudioDevPropPage.h"
#include "engine/ui/CMixerSelectPropPage.h"

namespace engineui {

std::unique_ptr<SetupSheet> MakeAudioPropSheet(const AudioSetupContext& context, int startPage, QWidget* parent) {
  auto sheet = std::make_unique<SetupSheet>("Audio Setup", parent);
  sheet->setWindowFlag(Qt::WindowStaysOnTopHint);
  sheet->AddPage(new CAudioDevPropPage(context), "Device");
  sheet->AddPage(new CMixerSelectPropPage(context), "Others");
  sheet->SetActivePage(startPage);
  return sheet;
}

} // namespace engineui
