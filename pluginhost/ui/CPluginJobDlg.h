#pragma once
// CPluginJobDlg: the page dialog of a plug-in job with an Audition button. Audition runs the
// job into scratch lists (the song stays as it is), hands the new or changed audio clips to
// the song's preview renderer, placed as they would lie after the earliest selected block,
// and plays them; the button says "Stop" until the preview ends or is stopped. Clip files the
// song does not use yet are entered in a map the job's owner cleans up. While the dialog is
// open, audio that runs only while playing is switched to run always, and back when it
// closes. The button shows only for plug-ins whose Type has bit 0x20. [UI thread]

#include "pluginhost/ui/CPluginPageDlg.h"
#include "pluginhost/ui/EffectRequest.h"

#include <QBasicTimer>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace song {
class CVelmoDoc;
}

namespace pluginui {

/// The job's link to the song: runs the job with results collected instead of applied.
class IPluginEditLink {
 public:
  virtual ~IPluginEditLink() = default;
  /// Saves the item's state, then runs the job on the selected blocks into `results` (one list
  /// per block, in selection order).
  virtual void ApplyAndSave(pluginclients::CPluginItem& item,
                            std::vector<std::unique_ptr<pluginclients::CLockedEventList>>& results) = 0;
};

/// The song's preview renderer as the audition uses it.
class IJobPreview {
 public:
  virtual ~IJobPreview() = default;
  /// True when the renderer can be set up.
  virtual bool Ready() = 0;
  /// Queues a clip of `path` (its sample range) to start `startRefTime` (100 ns) after the
  /// preview begins; false when refused.
  virtual bool QueueClip(const std::wstring& path, LONGLONG sampleStart, LONGLONG sampleEnd,
                         LONGLONG startRefTime) = 0;
  /// Starts playing what was queued; false when it cannot.
  virtual bool Start() = 0;
  /// Cancels the preview.
  virtual void Cancel() = 0;
  /// True while the preview plays.
  virtual bool Running() = 0;
};

inline constexpr int kJobAuditionPollMs = 200;
/// Type bit of a plug-in whose jobs make audio.
inline constexpr DWORD kTypeAudioJob = 0x20;

class CPluginJobDlg final : public CPluginPageDlg {
 public:
  /// `doc` and `preview` may be null (no song: Audition does nothing); `newPaths` receives the
  /// previewed clip files the song does not use.
  CPluginJobDlg(pluginclients::CPluginItem& item, pluginclients::CPluginWrapper* wrapper,
                IPluginEditLink& link, song::CVelmoDoc* doc, IJobPreview* preview,
                IEffectDialogHost& app, std::set<std::wstring>& newPaths, QWidget* parent = nullptr);
  ~CPluginJobDlg() override;

  bool OnInitDialog() override;
  /// Starts a preview, or stops the running one.
  void OnAudition();
  bool Previewing() const { return m_timer.isActive(); }

 protected:
  void LayoutButtons(const QRect& client) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  bool StartAudition();
  void StopAudition();
  void CollectPathsInUse();

  IPluginEditLink& m_link;
  song::CVelmoDoc* m_doc;
  IJobPreview* m_preview;
  IEffectDialogHost& m_app;
  std::set<std::wstring>& m_newPaths;
  std::set<std::wstring> m_pathsInUse;
  QBasicTimer m_timer;
  bool m_audioSwitched = false;
  QString m_caption;
};

} // namespace pluginui
