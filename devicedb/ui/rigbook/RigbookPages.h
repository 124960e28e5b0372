#pragma once
// The property pages of the device database manager, as its module lists them: the device,
// voice, controller and system exclusive template pages.

#include "platform/com/ComModule.h"

#include <span>

namespace devicedb::ui {

/// The page classes (class id, threading model, name, creator), in registration order.
std::span<const com::ClassEntry> RigbookPageClasses();

} // namespace devicedb::ui
