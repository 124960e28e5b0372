#pragma once
// Message boxes on the user-interface thread. An OK box asked for on another thread is shown
// there and the caller goes on at once with IDOK; any other box asked off the UI thread waits
// for the user's answer.

#include "platform/sys/MessageBox.h"

namespace app {

class QtMessageBoxService final : public sys::MessageBoxService {
 public:
  int Show(const sys::MessageBoxRequest& request) override;
};

} // namespace app
