// The module Clipview: the video control's class, its registration and its quick-help entry.
#include "controls/host/ControlRegistration.h"
#include "controls/video/CNerbVideo.h"
#include "controls/video/ClipviewIds.h"
#include "platform/com/Guid.h"
#include "platform/registry/Registry.h"
#include "pluginsdk/PluginRegistration.h"

namespace {

const com::ClassEntry kClasses[] = {
    {video::kClsidNerbVideo, video::kClipviewProgId, video::kClipviewVersionIndependentProgId, "Apartment",
     video::kClipviewClassName, &com::CreateInstanceOf<video::CNerbVideo>},
};

const pagehost::ControlEntry kControls[] = {
    {video::kClsidNerbVideo, video::kLibClipview, "1.0", "Clipview", video::kClipviewMiscStatus,
     video::kToolboxBitmap, true, true},
};

HRESULT RegisterModule(const void* addressInModule) {
  const HRESULT result =
      pagehost::ControlRegisterServer(kClasses, kControls, addressInModule);
  if (FAILED(result)) return result;
  // The control's help entry is part of its registration: the key is made when missing.
  if (registry::WriteString(HKEY_LOCAL_MACHINE, pluginsdk::kQuickHelpsKey, com::GuidToString(video::kClsidNerbVideo),
                            video::kQuickHelpFile) != ERROR_SUCCESS)
    return SELFREG_E_CLASS;
  return S_OK;
}

// The quick-help key is shared with the program's other components: only this class's value goes.
HRESULT UnregisterModule() {
  const HRESULT result = pagehost::ControlUnregisterServer(kClasses, kControls);
  pluginsdk::UnregisterQuickHelp(video::kClsidNerbVideo);
  return result;
}

} // namespace

ZOLM_COM_MODULE_REGISTERED_BY(kClasses, RegisterModule, UnregisterModule)
