// Window handles: messages posted and sent to a widget, the way back from a handle, and a
// handle that dies with its widget.
#include "platform/qtwindow/WindowHandle.h"
#include "platform/qtwindow/tests/TestApplication.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace qtwindow {
namespace {

class RecordingWidget : public QWidget {
 public:
  std::vector<UINT> seen;
  bool event(QEvent* e) override {
    if (e->type() == MessageEvent::EventType()) {
      auto* m = static_cast<MessageEvent*>(e);
      seen.push_back(m->message);
      m->result = static_cast<sys::LRESULT>(m->wParam + static_cast<WPARAM>(m->lParam));
      return true;
    }
    return QWidget::event(e);
  }
};

using testing::App;

TEST(WindowHandle, PostedAndSentMessagesReachTheWidget) {
  App();
  RecordingWidget widget;
  sys::HWND handle = HandleOf(&widget);
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(HandleOf(&widget), handle);  // one handle per widget
  EXPECT_EQ(WidgetOf(handle), &widget);
  EXPECT_EQ(sys::SendMessage(handle, 0x3402, 2, 3), 5);
  EXPECT_TRUE(sys::PostMessage(handle, 0x3400, 0, 0));
  EXPECT_EQ(widget.seen.size(), 1u);  // the post waits for the event loop
  QCoreApplication::processEvents();
  EXPECT_EQ(widget.seen, (std::vector<UINT>{0x3402, 0x3400}));
}

TEST(WindowHandle, HandleDiesWithItsWidget) {
  App();
  sys::HWND handle;
  {
    RecordingWidget widget;
    handle = HandleOf(&widget);
  }
  EXPECT_EQ(WidgetOf(handle), nullptr);
  EXPECT_FALSE(sys::IsWindow(handle));
  EXPECT_FALSE(sys::PostMessage(handle, 1, 0, 0));
  EXPECT_EQ(HandleOf(nullptr), nullptr);
}

} // namespace
} // namespace qtwindow
