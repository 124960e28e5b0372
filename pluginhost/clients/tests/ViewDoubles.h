#pragma once
// Test views of the client documents: each has a registered message window that records what
// reaches it, and keeps the notifications it was updated with.

#include "platform/sys/FakeMessageTarget.h"
#include "player/client/CMPmsg.h"
#include "player/client/IClientView.h"

#include <memory>
#include <vector>

namespace pluginclients::test {

/// A message window that answers queries (1127, 1128) by writing `answer` into the result word
/// when it is 0 or more, and records every message.
class AnsweringTarget final : public sys::MessageTarget {
 public:
  bool Post(UINT message, WPARAM wParam, LPARAM lParam) override {
    return recorder.Post(message, wParam, lParam);
  }
  sys::LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) override {
    if ((message == kMsgViewQueryA || message == kMsgViewQueryB) && answer >= 0)
      *reinterpret_cast<LONG*>(lParam) = answer;
    return recorder.Send(message, wParam, lParam);
  }
  LONG answer = -1;
  sys::FakeMessageTarget recorder;
};

class RecordingView final : public IClientView {
 public:
  RecordingView() : target(std::make_shared<AnsweringTarget>()), window(sys::RegisterMessageTarget(target)) {}
  ~RecordingView() override { sys::UnregisterMessageTarget(window); }
  sys::HWND MessageWindow() const override { return window; }
  void OnUpdate(IClientView*, LPARAM, CObject* hintObject) override {
    if (auto* msg = dynamic_cast<CMPmsg*>(hintObject)) messages.push_back(msg->Msg());
  }
  std::vector<sys::RecordedMessage> Received() const { return target->recorder.Messages(); }

  std::shared_ptr<AnsweringTarget> target;
  sys::HWND window;
  std::vector<tagMPMSG> messages;
};

} // namespace pluginclients::test
