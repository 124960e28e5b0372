#pragma once
// Hosts a control in a window of ours: the control's window covers the host widget's whole
// client area and follows its size on every change, as long as both live; the control's
// window goes with the container. [UI thread]

#include "content/pages/ComponentInterfaces.h"
// (first: it settles which HWND is which)
#include "platform/com/ComPtr.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace pages {

class ControlContainer final : public QObject {
 public:
  /// Creates `control`'s window in `host`; null when the control refuses (its
  /// CreateControlWindow fails).
  static std::unique_ptr<ControlContainer> Create(QWidget& host, com::ComPtr<IControlWindow> control);
  /// Takes the control's window down (when the host took it with it, there is nothing left).
  ~ControlContainer() override;
  ControlContainer(const ControlContainer&) = delete;
  ControlContainer& operator=(const ControlContainer&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  ControlContainer(QWidget& host, com::ComPtr<IControlWindow> control);
  /// The host's client area in its own coordinates.
  RECT ClientRect() const;

  QPointer<QWidget> m_host;
  com::ComPtr<IControlWindow> m_control;
};

} // namespace pages
