/*
 * Polls two load sources on a timer and writes them to the status panes, each update arming the
 * next until Stop.
 */
#include "app/ui/LoadDisplay.h"

namespace app {

LoadDisplay::LoadDisplay(timers::WidgetTimer& timer, Sources sources)
    : m_timer(timer), m_sources(std::move(sources)) {}

void LoadDisplay::Start() { m_timer.Start(kIntervalMs, [this] { Update(); }); }

void LoadDisplay::Stop() {
  m_timer.Stop();
  SetLoadDisplay(0, 0);
}

void LoadDisplay::SetLoadDisplay(int cpuPercent, int diskPercent) {
  m_sources.setPane(1, QString("CPU Load %1 %").arg(cpuPercent));
  m_sources.setPane(2, QString("Disk Load %1 %").arg(diskPercent));
}

void LoadDisplay::Update() {
  if (const std::optional<int> cpu = m_sources.cpuLoad()) SetLoadDisplay(*cpu, m_sources.diskLoad());
  // Armed even when no CPU load came, so the panes resume once there is one.
  Start();
}

} // namespace app
