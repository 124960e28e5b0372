/*
 * Tests the registry that maps window ids to message targets. A target is registered as a shared
 * pointer, then PostMessage and SendMessage find it by its id until it is unregistered. The tests
 * cover order, dead ids, a target that removes itself during a call, posts from several threads
 * and a separately loaded module.
 */
#include "platform/sys/FakeMessageTarget.h"
#include "platform/sys/MessageTarget.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>
#include <thread>
#include <vector>

namespace sys {
namespace {

TEST(MessageTarget, PostedAndSentMessagesReachTheTargetInOrder) {
  auto target = std::make_shared<FakeMessageTarget>();
  // The fake returns this value from each sent message, which shows that SendMessage passes the
  // target's result back.
  target->SetSendResult(42);
  const HWND window = RegisterMessageTarget(target);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(IsWindow(window));

  EXPECT_TRUE(PostMessage(window, WM_USER + 230, 7, 0));
  EXPECT_EQ(SendMessage(window, WM_USER + 555, 0, -1), 42);
  // Joined at once, so this message is certain to be the last of the three.
  std::thread([&] { PostMessage(window, WM_APP + 1, 2, 3); }).join();

  // The last field tells a sent message (true) from a posted one (false).
  const std::vector<RecordedMessage> expected = {
      {WM_USER + 230, 7, 0, false},
      {WM_USER + 555, 0, -1, true},
      {WM_APP + 1, 2, 3, false},
  };
  EXPECT_EQ(target->Messages(), expected);
  EXPECT_TRUE(UnregisterMessageTarget(window));
}

TEST(MessageTarget, UnregisteredOrNullIdsReachNothing) {
  auto target = std::make_shared<FakeMessageTarget>();
  target->SetSendResult(5);
  const HWND window = RegisterMessageTarget(target);
  ASSERT_TRUE(UnregisterMessageTarget(window));
  EXPECT_FALSE(UnregisterMessageTarget(window));
  EXPECT_FALSE(IsWindow(window));
  EXPECT_FALSE(PostMessage(window, WM_USER, 0, 0));
  // A send to a dead id gives 0 and not the 5 set above, so the target was not called.
  EXPECT_EQ(SendMessage(window, WM_USER, 0, 0), 0);
  EXPECT_FALSE(PostMessage(nullptr, WM_USER, 0, 0));
  EXPECT_TRUE(target->Messages().empty());

  // The same target may be registered again, but it gets a new id and the old one stays dead.
  const HWND next = RegisterMessageTarget(target);
  EXPECT_NE(next, window) << "ids are never reused";
  EXPECT_FALSE(PostMessage(window, WM_USER, 0, 0));
  EXPECT_EQ(RegisterMessageTarget(nullptr), nullptr);
  UnregisterMessageTarget(next);
}

// A window that goes away while it handles a sent message.
class ClosingTarget final : public MessageTarget {
public:
  // Filled in after registration, because the id is not known before.
  HWND self = nullptr;
  bool Post(UINT, WPARAM, LPARAM) override { return true; }
  LRESULT Send(UINT, WPARAM, LPARAM) override {
    // Drops the registry's own reference while the call is still running.
    UnregisterMessageTarget(self);
    return alive; // still readable: the registry kept the object alive for this call
  }
  LRESULT alive = 1;
};

TEST(MessageTarget, TargetThatUnregistersDuringACallStaysAliveUntilItReturns) {
  auto target = std::make_shared<ClosingTarget>();
  target->self = RegisterMessageTarget(target);
  std::weak_ptr<ClosingTarget> watch = target;
  const HWND window = target->self;
  // From here on the registry holds the only lasting reference, so the object's lifetime depends
  // on the registry alone.
  target.reset();
  EXPECT_EQ(SendMessage(window, WM_USER, 0, 0), 1);
  EXPECT_TRUE(watch.expired()) << "freed once the call returned";
  EXPECT_FALSE(IsWindow(window));
}

TEST(MessageTarget, FakeWaitsForMessagesFromOtherThreads) {
  auto target = std::make_shared<FakeMessageTarget>();
  const HWND window = RegisterMessageTarget(target);
  std::vector<std::thread> posters;
  for (int i = 0; i < 4; ++i) {
    // The loop variable and the id are captured by value, since the loop moves on while the thread
    // runs.
    posters.emplace_back([window, i] { PostMessage(window, WM_USER + 1, i, 0); });
  }
  // Waits for the count of four within the time limit. The order of arrival is open, so only the
  // number is checked.
  EXPECT_EQ(target->WaitForMessages(4, 5000).size(), 4u);
  for (std::thread& t : posters) {
    t.join();
  }
  UnregisterMessageTarget(window);
}

// A module loaded on its own (RTLD_LOCAL), as components are: a window one of them registers
// receives what the other posts or sends to it.
TEST(MessageTarget, TargetsAreSharedWithLoadedModules) {
  const std::string path = std::string(ZOLM_TEST_MODULE_DIR) + "/zolm_sys_messagetarget_module.so";
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr) << dlerror();
  // With RTLD_LOCAL the module's names are not visible to the program, so each function is looked
  // up through the handle.
  auto registerInModule = reinterpret_cast<HWND (*)(LRESULT)>(dlsym(module, "RegisterModuleTarget"));
  auto countInModule = reinterpret_cast<int (*)()>(dlsym(module, "ModuleTargetMessageCount"));
  auto postFromModule = reinterpret_cast<BOOL (*)(HWND, UINT)>(dlsym(module, "PostFromModule"));
  ASSERT_TRUE(registerInModule && countInModule && postFromModule);

  auto programTarget = std::make_shared<FakeMessageTarget>();
  const HWND programWindow = RegisterMessageTarget(programTarget);
  const HWND moduleWindow = registerInModule(77);
  EXPECT_NE(moduleWindow, programWindow) << "one numbering for the whole process";

  EXPECT_TRUE(postFromModule(programWindow, WM_USER + 5));
  ASSERT_EQ(programTarget->Messages().size(), 1u);
  EXPECT_EQ(programTarget->Messages()[0].message, WM_USER + 5);
  // The 77 comes from the target inside the module, so the program's send crossed into it.
  EXPECT_EQ(SendMessage(moduleWindow, WM_USER + 6, 0, 0), 77);
  EXPECT_EQ(countInModule(), 1);

  // Both targets leave the registry here, the module's one included, as the module never
  // unregisters it.
  UnregisterMessageTarget(programWindow);
  UnregisterMessageTarget(moduleWindow);
}

} // namespace
} // namespace sys
