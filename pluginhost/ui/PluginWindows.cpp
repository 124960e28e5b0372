#include "pluginhost/ui/PluginWindows.h"

#include "pluginhost/CPluginTable.h"
#include "pluginhost/ui/CPluginFrame.h"
#include "pluginhost/ui/CPluginView.h"
#include "pluginsdk/pages/WindowPlacementMapping.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace pluginui {

PluginWindows::PluginWindows(QWidget* mainFrame, PluginWindowHooks hooks)
    : m_mainFrame(mainFrame), m_hooks(std::move(hooks)) {}

bool PluginWindows::ShowPluginWindow(pluginhost::CPluginManager& manager,
                                     pluginhost::CPluginTable& entry) {
  std::erase_if(m_frames, [](const Shown& shown) { return shown.frame.isNull(); });
  auto* frame = new CPluginFrame(m_mainFrame, m_hooks);
  // Each new window a step below the one opened before it, on the screen of the main frame;
  // its size comes with its plug-in, and the whole of it stays on the screen.
  if (const QScreen* screen = m_mainFrame ? m_mainFrame->screen() : QGuiApplication::primaryScreen())
    frame->move(pluginpages::CascadePosition(screen->availableGeometry(), static_cast<int>(m_frames.size())));
  m_frames.push_back({frame, &manager});
  frame->SetPluginTable(&entry);
  frame->show();
  pluginpages::KeepOnScreen(*frame);
  return true;
}

bool PluginWindows::DestroyPluginWindow(pluginhost::CPluginTable& entry) {
  CPluginFrame* frame = FrameOf(entry);
  if (!frame) return false;
  delete frame;
  return true;
}

bool PluginWindows::ActivatePluginWindow(pluginhost::CPluginTable& entry) {
  CPluginFrame* frame = FrameOf(entry);
  if (!frame) return false;
  if (frame->isMinimized()) frame->showNormal();
  frame->show();
  frame->raise();
  frame->activateWindow();
  return true;
}

bool PluginWindows::GetPlacement(const pluginhost::CPluginTable& entry,
                                 pluginpages::WindowPlacement& placement) {
  CPluginFrame* frame = FrameOf(entry);
  if (!frame) return false;
  placement = pluginpages::PlacementOf(*frame);
  return true;
}

bool PluginWindows::SetPlacement(pluginhost::CPluginTable& entry,
                                 const pluginpages::WindowPlacement& placement) {
  CPluginFrame* frame = FrameOf(entry);
  if (!frame) return false;
  pluginpages::ApplyPlacement(*frame, placement);
  return true;
}

CPluginFrame* PluginWindows::FrameOf(const pluginhost::CPluginTable& entry) const {
  if (!entry.Window()) return nullptr;
  for (const Shown& shown : m_frames)
    if (CPluginFrame* frame = shown.frame; frame && frame->Entry() == &entry &&
                                           frame->WindowId() == entry.Window())
      return frame;
  return nullptr;
}

std::vector<CPluginFrame*> PluginWindows::FramesOf(const pluginhost::CPluginManager* manager) const {
  std::vector<CPluginFrame*> frames;
  for (const Shown& shown : m_frames)
    if (IsOpen(shown) && shown.manager == manager) frames.push_back(shown.frame);
  return frames;
}

void PluginWindows::BroadcastHint(int hint, const pluginhost::CPluginManager* manager) {
  for (const Shown& shown : m_frames)
    if (IsOpen(shown) && (!manager || shown.manager == manager)) shown.frame->View().OnUpdate(hint);
}

bool PluginWindows::IsOpen(const Shown& shown) { return shown.frame && shown.frame->Entry(); }

CPluginFrame* PluginWindows::PluginFrameAround(QWidget* window) {
  for (QWidget* w = window; w; w = w->parentWidget())
    if (auto* frame = dynamic_cast<CPluginFrame*>(w)) return frame;
  return nullptr;
}

} // namespace pluginui
