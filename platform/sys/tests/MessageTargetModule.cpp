// A module of its own, loaded by the message-target tests: it registers a target and posts
// to targets registered by the program, as a plug-in module's windows do.
#include "platform/sys/FakeMessageTarget.h"
#include "platform/sys/MessageTarget.h"

#include <memory>

namespace {

std::shared_ptr<sys::FakeMessageTarget>& ModuleTarget() {
  static std::shared_ptr<sys::FakeMessageTarget> target;
  return target;
}

} // namespace

extern "C" __attribute__((visibility("default"))) sys::HWND RegisterModuleTarget(sys::LRESULT sendResult) {
  ModuleTarget() = std::make_shared<sys::FakeMessageTarget>();
  ModuleTarget()->SetSendResult(sendResult);
  return sys::RegisterMessageTarget(ModuleTarget());
}

extern "C" __attribute__((visibility("default"))) int ModuleTargetMessageCount() {
  return ModuleTarget() ? static_cast<int>(ModuleTarget()->Messages().size()) : 0;
}

extern "C" __attribute__((visibility("default"))) BOOL PostFromModule(sys::HWND window, UINT message) {
  return sys::PostMessage(window, message, 0, 0);
}
