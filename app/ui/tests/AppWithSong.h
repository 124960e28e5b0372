#pragma once
// The application of the frame's tests: a scratch home, a shell without windows and the
// application object with one song, current.

#include "app/CVelmoApp.h"
#include "platform/registry/tests/TestHome.h"

#include "app/ui/tests/TestApp.h"

namespace app::testing {

struct AppWithSong {
  AppWithSong() {
    App();
    velmo.SetCurrentDocument(velmo.CreateSongDocument());
  }
  registry::testing::TestHome home;
  IAppShell shell;
  CVelmoApp velmo{shell, {}, "/"};
};

} // namespace app::testing
