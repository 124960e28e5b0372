/*
 * Compares where page script sees a placeholder with where the container has put the control's
 * widget. The placeholder is read once through the page's script, then the container is polled by
 * key while events are processed, until the widget matches or time runs out.
 */
#include "content/pagecontrols/tests/PagePlaceholders.h"

#include "content/pagecontrols/PageControlContainer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QWidget>

namespace pagehost::testing {

PagePlaceholder ReadPlaceholder(const PageScript& run, const char* id) {
  const std::string json = run(QStringLiteral("(function () { var e = document.getElementById('%1'), r = e.getBoundingClientRect();"
                                              " return [e.getAttribute('data-zolm-control'), r.left, r.top, r.width, r.height]; })()")
                                   .arg(QLatin1String(id)));
  // Text that is no JSON array gives an empty array here, and so an empty key and a box of zeros
  // instead of a crash.
  const QJsonArray a = QJsonDocument::fromJson(QByteArray::fromStdString(json)).array();
  return {a[0].toString().toStdString(),
          QRect(qRound(a[1].toDouble()), qRound(a[2].toDouble()), qRound(a[3].toDouble()), qRound(a[4].toDouble()))};
}

QWidget* PlacedWidget(const PageControlContainer& container, const PageScript& run, const char* id) {
  // Read once before the wait, so the placeholder must already be in its final position.
  const PagePlaceholder expected = ReadPlaceholder(run, id);
  QDeadlineTimer deadline(20000);
  for (;;) {
    QWidget* widget = container.WidgetOf(expected.key);
    // Tested before the deadline, so a widget already in place returns at once and the last round
    // of events is still taken into account.
    if (widget && widget->isVisible() && widget->geometry() == expected.box) return widget;
    if (deadline.hasExpired()) return nullptr;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
}

} // namespace pagehost::testing
