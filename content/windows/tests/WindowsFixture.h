/*
 * Gives window tests a manager with a loaded skin, a shown main frame and a sink that records the
 * events the manager fires. SetUp connects the sink and loads the skin before it creates the
 * frame, AddTool adds floating windows, and Mouse and Click drive widgets with synthetic events.
 * The references stay in the fixture's members until TearDown drops them, tool windows before the
 * frame.
 */
#pragma once
// A window manager with the Zolm skin, a recording event sink and a shown main frame.
#include "content/windows/ui/CPanewardOb.h"
#include "content/windows/ui/WindowObjects.h"

#include "platform/com/ComObject.h"
#include "platform/com/TaskMemory.h"
#include "platform/com/WideText.h"
#include "platform/qtwindow/WindowHandle.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace windows::testing {

struct RecordingSink final : com::ComObject<IWMEventSink> {
  std::vector<std::pair<int, long>> events;
  HRESULT answer = S_OK;
  int moves = 0;  ///< event 8, kept apart: tool windows report every resize
  std::function<void(int code, long param)> onEvent;  ///< what the host does on an event, after it is recorded
  HRESULT OnWMEvent(int code, long param) override {
    if (code == 8) {
      ++moves;
      return answer;
    }
    events.emplace_back(code, param);
    if (onEvent) onEvent(code, param);
    // Read only after onEvent has run, so a callback can still change the answer; S_FALSE or a
    // failure makes FireWindowEvent return false.
    return answer;
  }
  std::vector<int> Codes() const {
    std::vector<int> codes;
    for (const auto& e : events) codes.push_back(e.first);
    return codes;
  }
};

// The caller owns the string and frees it with SysFreeString.
inline BSTR Text(const wchar_t* text) { return SysAllocString(text); }

class WindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    manager = com::MakeObject<CPanewardOb>();
    sink = com::MakeObject<RecordingSink>();
    manager->SetEventSink(sink.Get());
    BSTR path = SysAllocString(com::FromUtf8(ZOLM_SKIN_FILE).c_str());
    manager->LoadSkin(path);
    SysFreeString(path);
    WMWindowInfo info{};
    info.kind = 1;
    info.right = 500;
    info.bottom = 400;
    IWMWindow* window = nullptr;
    ASSERT_EQ(manager->CreateWindow(&window, &info), S_OK);
    // Attach takes over the reference that CreateWindow handed out, without adding another.
    frameOb = com::ComPtr<IWMWindow>::Attach(window);
  }

  void TearDown() override {
    // The sink goes first, so that windows destroyed below no longer report to it.
    if (manager) manager->SetEventSink(nullptr);
    tools.clear();
    frameOb = nullptr;
    // Closed windows are deleted through deleteLater; no event loop runs here, so the pending
    // deletions are carried out by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  CWMMainFrame* Frame() const { return static_cast<CMainFrameOb*>(frameOb.Get())->Frame(); }

  /// A floating tool window at (x, y) of w × h with `id`.
  CToolWnd* AddTool(int id, int x, int y, int w, int h, const wchar_t* title = L"Tool") {
    WMWindowInfo info{};
    info.kind = 2;
    info.left = x;
    info.top = y;
    info.right = x + w;
    info.bottom = y + h;
    info.controlId = id;
    info.title = SysAllocString(title);
    IWMWindow* window = nullptr;
    EXPECT_EQ(manager->CreateWindow(&window, &info), S_OK);
    SysFreeString(info.title);
    tools.push_back(com::ComPtr<IWMWindow>::Attach(window));
    return static_cast<CToolWindowOb*>(window)->Window();
  }

  // Sent straight to the widget and handled before this returns. `held` is the button state after
  // the event, so a release passes NoButton.
  static void Mouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
  }
  static void Click(QWidget* widget) {
    Mouse(widget, QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton);
    Mouse(widget, QEvent::MouseButtonRelease, QPoint(2, 2), Qt::NoButton);
  }

  com::ComPtr<CPanewardOb> manager;
  com::ComPtr<RecordingSink> sink;
  com::ComPtr<IWMWindow> frameOb;
  std::vector<com::ComPtr<IWMWindow>> tools;
};

} // namespace windows::testing
