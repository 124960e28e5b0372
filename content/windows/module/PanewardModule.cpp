// Paneward: the component module of the window manager.
#include "content/windows/PanewardInterfaces.h"
#include "content/windows/ui/CPanewardOb.h"
#include "platform/com/ComModule.h"

namespace {

const com::ClassEntry kClasses[] = {
    {CLSID_PanewardOb, "paneward.PanewardOb", nullptr, "Apartment", "Paneward window manager",
     &com::CreateInstanceOf<windows::CPanewardOb>},
};

} // namespace

ZOLM_COM_MODULE(kClasses)
