/*
 * Sorts key events into pass, refresh or swallow, and applies the outcome as an event filter,
 * where returning true keeps the event from the widget.
 */
#include "content/pathwardenview/ViewKeys.h"

#include <QKeyEvent>

#include <utility>

namespace pathwardenview {

PageKey ClassifyPageKey(int key, Qt::KeyboardModifiers modifiers) {
  // Tested before the modifiers, so Ctrl+F5 refreshes as well.
  if (key == Qt::Key_F5) return PageKey::Refresh;
  // Some platforms report AltGr as Ctrl+Alt, so that pair passes and its characters can still be
  // typed.
  const bool control = modifiers.testFlag(Qt::ControlModifier) && !modifiers.testFlag(Qt::AltModifier);
  if (!control || key == Qt::Key_Control) return PageKey::Pass;
  return key == Qt::Key_C || key == Qt::Key_X || key == Qt::Key_V ? PageKey::Pass : PageKey::Swallow;
}

ViewKeyFilter::ViewKeyFilter(QObject* parent, std::function<void()> refresh)
    : QObject(parent), m_refresh(std::move(refresh)) {}

bool ViewKeyFilter::eventFilter(QObject*, QEvent* event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  switch (ClassifyPageKey(key->key(), key->modifiers())) {
    case PageKey::Pass: return false;
    case PageKey::Refresh:
      // One press can arrive as ShortcutOverride and then KeyPress; refreshing on the second only
      // avoids doing it twice.
      if (event->type() == QEvent::KeyPress) m_refresh();
      return true;
    case PageKey::Swallow: return true;
  }
  return false;
}

} // namespace pathwardenview
