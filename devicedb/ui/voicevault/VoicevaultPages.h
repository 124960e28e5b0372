#pragma once
// The property pages of the custom voice database, as its module lists them.

#include "platform/com/ComModule.h"

#include <span>

namespace devicedb::ui {

/// Every page class of the module, the A/D preset page last (its factory exists, but the
/// module does not register it).
std::span<const com::ClassEntry> VoicevaultPageClasses();

/// The page classes the module registers.
std::span<const com::ClassEntry> RegisteredVoicevaultPageClasses();

} // namespace devicedb::ui
