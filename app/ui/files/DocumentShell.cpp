/*
 * Answers the song's save commands on behalf of one frame: it shows dialogs and messages, passes
 * saved paths to the recent list, and copies the window placement to and from its stored bytes.
 * Paths are wide strings on the song's side and UTF-8 in the dialogs and the list, so they are
 * converted here.
 */
#include "app/ui/files/DocumentShell.h"

#include "app/AppStrings.h"
#include "app/RecentFileList.h"
#include "app/ui/files/SongFileDialogs.h"
#include "platform/com/WideText.h"
#include "platform/sys/MessageBox.h"
#include "pluginsdk/pages/WindowPlacementMapping.h"
#include "song/CVelmoDoc.h"

#include <QWidget>

#include <cstring>

namespace app {

namespace {

// The stored placement is the 44-byte record of eleven 32-bit words, as in memory.
static_assert(sizeof(pluginpages::WindowPlacement) == sizeof(song::FramePlacementBytes));

} // namespace

bool DocumentShell::ChooseSaveFile(song::CVelmoDoc&, std::wstring& path, std::int32_t& type) {
  std::string chosen;
  // Type 0 means that no song type belongs to the filter, and it is treated like a cancel. In both
  // cases path is left untouched.
  if (!CurrentSongFileDialogs().ChooseSaveFile(&m_frame, chosen, type) || type == 0) return false;
  // Redraws at once, without waiting for the event loop, so the area the dialog covered is painted
  // before the caller goes on.
  m_frame.repaint();
  path = com::FromUtf8(chosen);
  return true;
}

void ShowFailedToOpenDocument() {
  sys::MessageBox(kStrFailedToOpenDocument, AppString(kStrFailedToOpenDocument), AppTitle(),
                  sys::MB_OK | sys::MB_ICONWARNING);
}

void DocumentShell::ShowOpenError(const std::wstring&) { ShowFailedToOpenDocument(); }

void DocumentShell::AddToRecentFiles(const std::wstring& path) {
  if (m_recent) m_recent->Add(com::ToUtf8(path));
}

int DocumentShell::AskToSave(song::CVelmoDoc& doc) {
  const std::wstring& path = doc.FileState().pathName;
  const std::string name = path.empty() ? std::string(AppString(kStrUntitled)) : com::ToUtf8(path);
  return sys::MessageBox(kStrAskToSave, FormatString(kStrAskToSave, {name}), AppTitle(),
                         sys::MB_YESNOCANCEL | sys::MB_ICONQUESTION);
}

bool DocumentShell::GetFramePlacement(song::CVelmoDoc&, song::FramePlacementBytes& out) {
  const pluginpages::WindowPlacement placement = pluginpages::PlacementOf(m_frame);
  // The size check above makes out.size() equal to the size of the struct, so the copy fills the
  // record exactly.
  std::memcpy(out.data(), &placement, out.size());
  return true;
}

bool DocumentShell::SetFramePlacement(song::CVelmoDoc&, const song::FramePlacementBytes& in) {
  pluginpages::WindowPlacement placement;
  std::memcpy(&placement, in.data(), in.size());
  // A stored maximized or minimized state is replaced before the placement is applied, so for a
  // hidden frame just the geometry counts.
  if (!m_frame.isVisible()) placement.showCommand = pluginpages::kShowNormal;
  pluginpages::ApplyPlacement(m_frame, placement);
  return true;
}

} // namespace app
