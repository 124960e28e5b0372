// The module Knobby: the image button's class and its registration.
#include "controls/button/CNerbButton.h"
#include "controls/button/KnobbyIds.h"
#include "controls/host/ControlRegistration.h"

namespace {

// Maps the class id and both program ids to the function that creates the button.
const com::ClassEntry kClasses[] = {
    {button::kClsidNerbButton, button::kKnobbyProgId, button::kKnobbyVersionIndependentProgId, "Apartment",
     "NerbButton Class", &com::CreateInstanceOf<button::CNerbButton>},
};

// Joined to kClasses by the same class id; registration writes the status bits as decimal text
// under MiscStatus\1.
const pagehost::ControlEntry kControls[] = {
    {button::kClsidNerbButton, button::kLibKnobby, "1.0", "Knobby", button::kKnobbyMiscStatus,
     button::kToolboxBitmap, true, true},
};

} // namespace

ZOLM_CONTROL_MODULE(kClasses, kControls)
