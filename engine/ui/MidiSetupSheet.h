#pragma once
// The "MIDI Setup" sheet: the device page, the output, input and thru filter pages and the
// system-exclusive page, in this order. [UI thread]

#include "engine/ui/MidiSetupContext.h"
#include "engine/ui/SetupSheet.h"

#include <memory>

namespace engineui {

/// The sheet over `context` (which must outlive it) showing page `startPage` (0 to 4).
std::unique_ptr<SetupSheet> MakeMidiSetupSheet(const MidiSetupContext& context, int startPage,
                                               QWidget* parent = nullptr);

} // namespace engineui
