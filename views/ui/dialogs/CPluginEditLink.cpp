/*
 * Takes a job plug-in from its dialog to a finished undo step: Edit shows the pages, saves the
 * plug-in's state, opens a write guard on the song and applies the job through the wrapper. As
 * results go in, the overrides move each wave file in use out of the temporary set, so
 * DeleteTempFiles has to run after the job and then finds just the leftovers.
 */
#include "views/ui/dialogs/CPluginEditLink.h"

#include "content/navcontrol/WaitCursor.h"
#include "platform/com/WideText.h"
#include "platform/sys/CodePage.h"
#include "platform/sys/FileInside.h"
#include "player/client/CMPGuards.h"

#include <unistd.h>

namespace views {

CPluginEditLink::CPluginEditLink(pluginclients::COMPSDoc* doc, std::string clsid, int eventVariantFirst,
                                 JobLinkContext context)
    : CBlockPluginWrapper(doc, std::move(clsid)), m_eventVariantFirst(eventVariantFirst), m_context(std::move(context)) {}

CPluginEditLink::~CPluginEditLink() = default;

bool CPluginEditLink::RunDialog(pluginclients::CPluginItem& item) {
  pluginui::CPluginJobDlg dialog(item, this, *this, m_context.song, m_context.preview, *m_context.app, m_tempFiles,
                                 m_context.parent);
  return m_context.runDialog ? m_context.runDialog(dialog) : dialog.RunModal();
}

int CPluginEditLink::Edit(pluginclients::CPluginItem& item) {
  if (!RunDialog(item)) {
    DeleteTempFiles();
    return 0;
  }
  const navcontrol::WaitCursor wait;
  Group().SavePluginState(item);
  const pluginclients::CMPWriteGuard write(Document(), sys::WideFromLegacy(item.displayName));
  // A refused lock leaves the song as it was and the files where they are.
  if (!write.Held()) return 0;
  // Both runs write inside the step the guard opened.
  if (m_eventVariantFirst != 0) {
    pluginclients::CEventPluginWrapper first(Document(), Clsid());
    first.SetNoUndoStep(true);
    first.ApplyEdit(item);
  }
  m_done = true;
  SetNoUndoStep(true);
  ApplyEdit(item);
  DeleteTempFiles();
  Document()->Unlock(1);
  return 1;
}

// The files named by the results stay on disk, because this path does not call DeleteTempFiles.
void CPluginEditLink::ApplyAndSave(pluginclients::CPluginItem& item,
                                   std::vector<std::unique_ptr<pluginclients::CLockedEventList>>& results) {
  Group().SavePluginState(item);
  ApplyEdit(item, &results);
}

bool CPluginEditLink::InsertResult(const pluginclients::EditUnit& unit, const tagMPEVENT& event) {
  KeepWaveFile(event);
  return CBlockPluginWrapper::InsertResult(unit, event);
}

void CPluginEditLink::KeepWaveFile(const tagMPEVENT& event) {
  // Other events carry no wave file, and the status must be tested before the wave member of the
  // event is read.
  if (event.eStatus != MPWAVE || !event.MPWaveFile.pzPath) return;
  const std::wstring path = event.MPWaveFile.pzPath;
  m_tempFiles.erase(path);
  // emplace leaves an existing entry alone, so a file that already has an owner in the map keeps
  // it.
  if (m_context.audioFiles) m_context.audioFiles->emplace(com::ToUtf8(path), std::string());
}

void CPluginEditLink::DeleteTempFiles() {
  for (const std::wstring& path : m_tempFiles) {
    const std::string file = com::ToUtf8(path);
    // With no temporary folder set nothing is deleted; the paths are still forgotten below.
    if (!m_context.tempFolder.empty() && sys::IsRegularFileInside(file, m_context.tempFolder)) ::unlink(file.c_str());
  }
  m_tempFiles.clear();
}

} // namespace views
