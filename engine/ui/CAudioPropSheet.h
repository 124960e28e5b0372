#pragma once
// The "Audio Setup" sheet: the device page and the "Others" page, in this order. It stays in
// front of the program's other windows. [UI thread]

#include "engine/ui/AudioSetupContext.h"
#include "engine/ui/SetupSheet.h"

#include <memory>

namespace engineui {

/// The sheet over `context` (which must outlive it) showing page `startPage` (0 or 1).
std::unique_ptr<SetupSheet> MakeAudioPropSheet(const AudioSetupContext& context, int startPage,
                                               QWidget* parent = nullptr);

} // namespace engineui
