#pragma once
// CPluginEditLink: runs a job plug-in on the selected blocks from the track view. Its pages
// show in the job dialog (with Audition); on OK the job works on the song inside one undo step
// named after the plug-in, optionally after the event variant of the job has run in the same
// step. The wave files the job makes are temporary until the song uses them: a file that goes
// into the song is entered in the application's map of audio files, every other one is
// deleted after the run or on Cancel, and only when it lies inside the program's temporary
// folder (a path a plug-in names elsewhere is never deleted). [UI thread]

#include "pluginhost/clients/CPluginWrapper.h"
#include "pluginhost/ui/CPluginJobDlg.h"

#include <functional>
#include <map>
#include <set>
#include <string>

class QWidget;

namespace song {
class CVelmoDoc;
}

namespace views {

struct JobLinkContext {
  /// The song the Audition reads (null: no audition).
  song::CVelmoDoc* song = nullptr;
  /// The song's preview renderer for the Audition (may be null).
  pluginui::IJobPreview* preview = nullptr;
  /// The application's audio mode; required.
  pluginui::IEffectDialogHost* app = nullptr;
  /// The application's map of audio files in use (path to owner); may be null.
  std::map<std::string, std::string>* audioFiles = nullptr;
  /// The program's temporary folder: the only place temporary files are deleted from.
  std::string tempFolder;
  QWidget* parent = nullptr;
  /// Shows the job dialog modally; true for OK. Empty: the dialog's own RunModal.
  std::function<bool(pluginui::CPluginJobDlg&)> runDialog;
};

class CPluginEditLink final : public pluginclients::CBlockPluginWrapper, public pluginui::IPluginEditLink {
 public:
  /// A link over `doc` for the plug-in of `clsid`; `eventVariantFirst` not 0 runs the event
  /// variant of the job before the block variant. Throws std::bad_alloc like the wrapper.
  CPluginEditLink(pluginclients::COMPSDoc* doc, std::string clsid, int eventVariantFirst, JobLinkContext context);
  ~CPluginEditLink() override;

  /// Shows the job dialog for `item`; on OK runs the job in one undo step. 1 when the job ran,
  /// 0 on Cancel or when the song could not be locked (the song is then unchanged).
  int Edit(pluginclients::CPluginItem& item);
  /// The wrapper's page step is the link's Edit.
  bool ShowPagesAndApply(pluginclients::CPluginItem& item) override { return Edit(item) != 0; }
  /// Saves the item's state, then runs the job into `results` instead of the song.
  void ApplyAndSave(pluginclients::CPluginItem& item,
                    std::vector<std::unique_ptr<pluginclients::CLockedEventList>>& results) override;

  /// A wave event's file is no longer temporary: it leaves the temporary files and enters the
  /// application's map with no owner.
  void KeepWaveFile(const tagMPEVENT& event);
  /// Deletes every temporary file that lies inside the temporary folder and forgets them all.
  void DeleteTempFiles();
  /// The temporary files of this run (the job dialog enters the clips it previews).
  std::set<std::wstring>& TempFiles() { return m_tempFiles; }
  /// True once the job ran on the song.
  bool Done() const { return m_done; }

 protected:
  bool InsertResult(const pluginclients::EditUnit& unit, const tagMPEVENT& event) override;
  /// A changed wave event may name a new file: that file is kept too.
  void AdjustChangedEvent(tagMPEVENT& event) override { KeepWaveFile(event); }

 private:
  bool RunDialog(pluginclients::CPluginItem& item);

  int m_eventVariantFirst;
  JobLinkContext m_context;
  std::set<std::wstring> m_tempFiles;
  bool m_done = false;
};

} // namespace views
