/*
 * Builds the sheet by adding its pages in tab order and then opening the start page, so the order
 * of the calls fixes the page numbers.
 */
#include "engine/ui/MidiSetupSheet.h"

#include "engine/ui/CMidiFilterPropPage.h"
#include "engine/ui/CMidiSysExPropPage.h"
#include "engine/ui/CNerbMidiDevPropPage.h"

namespace engineui {

std::unique_ptr<SetupSheet> MakeMidiSetupSheet(const MidiSetupContext& context, int startPage, QWidget* parent) {
  auto sheet = std::make_unique<SetupSheet>("MIDI Setup", parent);
  sheet->AddPage(new CNerbMidiDevPropPage(context), "Select MIDI Input and Output");
  sheet->AddPage(new CMidiOutFilterPropPage(context), "Out Filter");
  sheet->AddPage(new CMidiInFilterPropPage(context), "In Filter");
  sheet->AddPage(new CMidiThruFilterPropPage(context), "Thru Filter");
  sheet->AddPage(new CMidiSysExPropPage(context), "System Exclusive");
  // The index is checked against the pages added so far, so this comes last; a startPage of 7
  // shows page 0.
  sheet->SetActivePage(startPage);
  return sheet;
}

} // namespace engineui
