#pragma once
// The system's events for the main program: MIDI and sound devices that come and go (a
// libudev monitor of the "sound" subsystem), the machine going to sleep (logind's
// PrepareForSleep signal on the system bus) and the end of the session (logind's
// PrepareForShutdown, and the application's commit-data request at logout).

#include <QObject>

#include <functional>

struct udev;
struct udev_monitor;
class QSocketNotifier;

namespace app {

class CVelmoApp;

class SystemWatch final : public QObject {
 public:
  /// Watches for `app`; what is not available (no udev, no system bus) is left out.
  explicit SystemWatch(CVelmoApp& app);
  ~SystemWatch() override;

 private:
  void OnDeviceEvent();
  void OnPrepareForSleep(bool sleeping);

  CVelmoApp& m_app;
  udev* m_udev = nullptr;
  udev_monitor* m_monitor = nullptr;
  QSocketNotifier* m_notifier = nullptr;
};

} // namespace app
