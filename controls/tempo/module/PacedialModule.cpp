// The module Pacedial: the tempo and transpose control's class and its registration.
#include "controls/host/ControlRegistration.h"
#include "controls/tempo/CPacedialCtrl.h"
#include "controls/tempo/PacedialIds.h"

namespace {

const com::ClassEntry kClasses[] = {
    {tempo::kClsidPacedial, tempo::kPacedialProgId, nullptr, "Apartment", "Pacedial Control",
     &com::CreateInstanceOf<tempo::CPacedialCtrl>},
};

const pagehost::ControlEntry kControls[] = {
    {tempo::kClsidPacedial, tempo::kLibPacedial, "1.0", "Pacedial", tempo::kPacedialMiscStatus,
     tempo::kToolboxBitmap, false, false},
};

} // namespace

ZOLM_CONTROL_MODULE(kClasses, kControls)
