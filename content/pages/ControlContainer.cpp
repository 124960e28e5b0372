/*
 * Puts a control's window over a host widget, resizes it from an event filter on that widget, and
 * undoes both in the destructor.
 */
#include "content/pages/ControlContainer.h"

#include <QEvent>

namespace pages {

std::unique_ptr<ControlContainer> ControlContainer::Create(QWidget& host, com::ComPtr<IControlWindow> control) {
  if (!control) return nullptr;
  std::unique_ptr<ControlContainer> container(new ControlContainer(host, std::move(control)));
  const RECT rect = container->ClientRect();
  WidgetHWND window = nullptr;
  if (FAILED(container->m_control->CreateControlWindow(reinterpret_cast<WidgetHWND>(&host), &rect, &window))) {
    // No window exists after a failure, so the destructor must find no control to call
    // DestroyControlWindow on.
    container->m_control = nullptr;
    return nullptr;
  }
  host.installEventFilter(container.get());
  return container;
}

ControlContainer::ControlContainer(QWidget& host, com::ComPtr<IControlWindow> control)
    : m_host(&host), m_control(std::move(control)) {}

ControlContainer::~ControlContainer() {
  // The QPointer turns null when the host widget dies first, and the filter went with it.
  if (m_host) m_host->removeEventFilter(this);
  if (m_control) m_control->DestroyControlWindow();
}

bool ControlContainer::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_host && event->type() == QEvent::Resize) {
    const RECT rect = ClientRect();
    m_control->SetControlRect(&rect);
  }
  // False passes the resize on to the host widget itself.
  return false;
}

RECT ControlContainer::ClientRect() const { return RECT{0, 0, m_host->width(), m_host->height()}; }

} // namespace pages
