/*
 * Turns system events into calls on the application: sound cards that come and go reach
 * OnDeviceChange, a coming sleep reaches OnSuspend, and a shutdown or logout quits the program.
 * The constructor sets up the sources independently, so a missing udev or system bus leaves the
 * others working. After that everything arrives through Qt's event loop, by a socket notifier on
 * the udev monitor and by D-Bus signals.
 */
#include "app/ui/SystemWatch.h"

#include "app/CVelmoApp.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <libudev.h>

#include <cstring>

namespace app {

namespace {

/// Receives logind's signals (a slot object, as QtDBus calls slots by name).
class LogindSignals final : public QObject {
  Q_OBJECT
 public:
  explicit LogindSignals(std::function<void(bool)> sleep) : m_sleep(std::move(sleep)) {}
 public slots:
  void PrepareForSleep(bool sleeping) { m_sleep(sleeping); }
  void PrepareForShutdown(bool shuttingDown) {
    if (shuttingDown) QCoreApplication::quit();
  }

 private:
  std::function<void(bool)> m_sleep;
};

} // namespace

SystemWatch::SystemWatch(CVelmoApp& app) : m_app(app) {
  m_udev = udev_new();
  if (m_udev) m_monitor = udev_monitor_new_from_netlink(m_udev, "udev");
  // The filter must be in place before receiving is enabled, so that events of other subsystems do
  // not queue on the socket.
  if (m_monitor && udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "sound", nullptr) >= 0 &&
      udev_monitor_enable_receiving(m_monitor) >= 0) {
    m_notifier = new QSocketNotifier(udev_monitor_get_fd(m_monitor), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { OnDeviceEvent(); });
  }
  auto* logind = new LogindSignals([this](bool sleeping) { OnPrepareForSleep(sleeping); });
  logind->setParent(this);
  QDBusConnection bus = QDBusConnection::systemBus();
  if (bus.isConnected()) {
    bus.connect("org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                "PrepareForSleep", logind, SLOT(PrepareForSleep(bool)));
    bus.connect("org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                "PrepareForShutdown", logind, SLOT(PrepareForShutdown(bool)));
  }
  // At logout the session manager asks every program to end; this one ends as Exit does.
  if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    connect(gui, &QGuiApplication::commitDataRequest, this, [](QSessionManager&) { QCoreApplication::quit(); });
}

SystemWatch::~SystemWatch() {
  if (m_monitor) udev_monitor_unref(m_monitor);
  if (m_udev) udev_unref(m_udev);
}

void SystemWatch::OnDeviceEvent() {
  udev_device* device = udev_monitor_receive_device(m_monitor);
  if (!device) return;
  const char* action = udev_device_get_action(device);
  // Stays 0 for actions other than "add" and "remove", such as "change", and then nothing is
  // reported.
  std::uint32_t event = 0;
  if (action && std::strcmp(action, "add") == 0) event = CVelmoApp::kDeviceArrival;
  if (action && std::strcmp(action, "remove") == 0) event = CVelmoApp::kDeviceRemoval;
  // A card is one event of its own; its many child devices would each repeat it.
  const char* sysname = udev_device_get_sysname(device);
  // "card0" passes; its children "controlC0" and "pcmC0D0p" do not.
  const bool card = sysname && std::strncmp(sysname, "card", 4) == 0;
  // The name belongs to the device, so it is examined before this reference is dropped.
  udev_device_unref(device);
  if (event && card) m_app.OnDeviceChange(event, false);
}

// logind signals true before sleep and false after waking; waking needs no call here.
void SystemWatch::OnPrepareForSleep(bool sleeping) {
  if (sleeping) m_app.OnSuspend();
}

} // namespace app

#include "SystemWatch.moc"
