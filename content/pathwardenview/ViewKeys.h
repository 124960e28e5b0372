#pragma once
// What the content view does with a key pressed in its page: F5 refreshes through the
// dispatcher, Ctrl combinations other than copy, cut and paste are kept from the page, the
// rest goes to the page. [UI thread]

#include <QObject>

#include <functional>

namespace pathwardenview {

enum class PageKey { Pass, Refresh, Swallow };

/// The handling of `key` pressed with `modifiers`.
PageKey ClassifyPageKey(int key, Qt::KeyboardModifiers modifiers);

/// Applies ClassifyPageKey to the key presses of the widgets it is installed on.
class ViewKeyFilter final : public QObject {
 public:
  /// `refresh` runs for F5.
  ViewKeyFilter(QObject* parent, std::function<void()> refresh);
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void()> m_refresh;
};

} // namespace pathwardenview
