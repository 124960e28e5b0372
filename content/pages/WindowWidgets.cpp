/*
 * Finds widgets by comparing a handle stored as a dynamic property with the handle a window
 * interface reports. The searches go through the application's top-level widgets or one frame's
 * descendants at any depth, and the first match wins. Null inputs and failed handle queries give
 * null.
 */
#include "content/pages/WindowWidgets.h"

#include <QApplication>
#include <QVariant>
#include <QWidget>

namespace pages {

namespace {

constexpr char kHandleProperty[] = "zolmWindowHandle";

bool Carries(const QWidget* widget, HWND handle) {
  const QVariant value = widget->property(kHandleProperty);
  // A missing property would convert to 0 and match a null handle, hence the validity test first.
  return value.isValid() && value.value<quintptr>() == reinterpret_cast<quintptr>(handle);
}

} // namespace

QWidget* WidgetInFrame(QWidget* frame, HWND handle) {
  if (!frame || !handle) return nullptr;
  if (Carries(frame, handle)) return frame;
  for (QWidget* child : frame->findChildren<QWidget*>())
    if (Carries(child, handle)) return child;
  return nullptr;
}

QWidget* MainFrameWidget(IWMWindow* mainWindow) {
  HWND frameHandle = nullptr;
  HWND viewHandle = nullptr;
  if (!mainWindow || FAILED(mainWindow->GetFrameHandle(&frameHandle)) ||
      FAILED(mainWindow->GetWindowHandle(&viewHandle)))
    return nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (!Carries(widget, frameHandle)) continue;
    // The frame's handle alone is not enough: the same top-level widget must also hold the content
    // view.
    for (QWidget* child : widget->findChildren<QWidget*>())
      if (Carries(child, viewHandle)) return widget;
  }
  return nullptr;
}

QWidget* ContentWidget(QWidget* frame, IWMWindow* window) {
  HWND handle = nullptr;
  if (!window || FAILED(window->GetWindowHandle(&handle))) return nullptr;
  return WidgetInFrame(frame, handle);
}

QWidget* WindowContent(IWMWindow* window) {
  for (QWidget* frame : QApplication::topLevelWidgets())
    if (QWidget* content = ContentWidget(frame, window)) return content;
  return nullptr;
}

} // namespace pages
