#include "pluginhost/ui/CPluginFrame.h"

#include "platform/qtwindow/WindowHandle.h"
#include "pluginhost/CPluginManager.h"
#include "pluginhost/CPluginTable.h"
#include "pluginhost/ui/CPluginView.h"

#include <QCloseEvent>

namespace pluginui {

CPluginFrame::CPluginFrame(QWidget* mainFrame, PluginWindowHooks hooks)
    : CPinFrame(mainFrame), m_view(new CPluginView(*this, std::move(hooks))) {}

CPluginFrame::~CPluginFrame() {
  ReleaseEntry();
  delete m_view;
}

void CPluginFrame::ReleaseEntry() {
  // The view's pages go first, so that the plug-in no longer has a page when it is unloaded.
  m_view->ReleasePages();
  pluginhost::CPluginTable* entry = m_entry;
  m_entry = nullptr;
  if (entry && entry->Owner()) entry->Owner()->OnFrameDestroyed(entry);
}

void CPluginFrame::SetPluginTable(pluginhost::CPluginTable* entry) {
  m_entry = entry;
  if (!entry) return;
  entry->SetWindow(WindowId());
  m_view->OnInitialUpdate(entry);
  OnUpdateFrameTitle();
}

std::uintptr_t CPluginFrame::WindowId() {
  return reinterpret_cast<std::uintptr_t>(qtwindow::HandleOf(this));
}

void CPluginFrame::OnUpdateFrameTitle() {
  // The view's part of the caption is always empty, so the caption is the name alone.
  if (m_entry) setWindowTitle(QString::fromStdString(m_entry->Info().displayName));
}

void CPluginFrame::ShowActiveViewHelp() { m_view->OnHelp(); }

void CPluginFrame::closeEvent(QCloseEvent* event) {
  if (!m_view->DeactivatePage()) {
    event->ignore();
    return;
  }
  CPinFrame::closeEvent(event);
  // The frame itself is deleted later; its plug-in is let go now, so that opening the plug-in
  // again (a single-instance one above all) does not meet the closed window's instance.
  if (event->isAccepted()) ReleaseEntry();
}

} // namespace pluginui
