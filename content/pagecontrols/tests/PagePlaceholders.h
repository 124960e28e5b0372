#pragma once
// What page tests of the container read of a placeholder: its key and box as page script
// sees them, and the control's widget once it sits over that box.
#include <QRect>
#include <QString>

#include <functional>
#include <string>

class QWidget;

namespace pagehost {

class PageControlContainer;

namespace testing {

/// Runs page script in the page under test and gives its value as JSON.
using PageScript = std::function<std::string(const QString& script)>;

struct PagePlaceholder {
  std::string key;
  QRect box;
};

/// The key and box of the placeholder that replaced the element `id`, read by `run`; each CSS
/// pixel value rounded as the container rounds it to device pixels.
PagePlaceholder ReadPlaceholder(const PageScript& run, const char* id);

/// The widget of the control that replaced the element `id` once it sits shown over its
/// placeholder (at most 20 s); null when it never does.
QWidget* PlacedWidget(const PageControlContainer& container, const PageScript& run, const char* id);

} // namespace testing
} // namespace pagehost
