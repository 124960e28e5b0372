/*
 * Adds an audition to the page dialog. Opening records which wave files the song already uses; an
 * audition then runs the job into result lists, picks out the new or changed clips, queues them
 * with the preview and starts it. The poll timer doubles as the state: Previewing() is true
 * exactly while it runs, so starting and stopping it must go together with the button text.
 * StopAudition is the common way back, for the user's stop, a failed start and a preview that
 * ended by itself.
 */
#include "pluginhost/ui/CPluginJobDlg.h"

#include "pluginhost/CMPEventNode.h"
#include "song/CSongLock.h"
#include "song/CVelmoDoc.h"

#include <QPushButton>
#include <QTimerEvent>

#include <algorithm>
#include <limits>

namespace pluginui {
namespace {

constexpr DWORD kAudioOn = 0x1;

// A wave event the job inserted, or changed while keeping its song event.
bool IsNewOrChangedClip(const pluginclients::CLockedEventList::Node& node) {
  if (node.Event().eStatus != MPWAVE || !node.Event().MPWaveFile.pzPath) return false;
  const std::uint16_t state = node.Committed();
  // Deletion wins over the other bits: a node both inserted and deleted is no clip to play.
  if (state & pluginhost::kNodeDeleted) return false;
  return (state & pluginhost::kNodeInserted) ||
         ((state & pluginhost::kNodeChanged) && node.songHandle != 0);
}

} // namespace

CPluginJobDlg::CPluginJobDlg(pluginclients::CPluginItem& item, pluginclients::CPluginWrapper* wrapper,
                             IPluginEditLink& link, song::CVelmoDoc* doc, IJobPreview* preview,
                             IEffectDialogHost& app, std::set<std::wstring>& newPaths, QWidget* parent)
    : CPluginPageDlg(item, wrapper, parent),
      m_link(link),
      m_doc(doc),
      m_preview(preview),
      m_app(app),
      m_newPaths(newPaths) {
  // Makes the base layout shift OK and Cancel right by half a button, which leaves room for
  // Audition on the left.
  m_buttonCount = 3;
  connect(Button(kIdAudition), &QPushButton::clicked, this, &CPluginJobDlg::OnAudition);
}

CPluginJobDlg::~CPluginJobDlg() {
  m_timer.stop();
  if (m_doc && m_preview) m_preview->Cancel();
  // The mode is toggled, not set, so it may be switched back only if this dialog switched it.
  if (m_audioSwitched) m_app.ToggleAudioMode(kAudioModeOnlyWhilePlaying);
}

bool CPluginJobDlg::OnInitDialog() {
  // When the base opening fails, the audio mode has not been touched and there is nothing to undo.
  if (!CPluginPageDlg::OnInitDialog()) return false;
  QPushButton* audition = Button(kIdAudition);
  m_caption = audition->text();
  const DWORD mode = m_app.AudioMode();
  if (!(mode & kAudioOn)) audition->setEnabled(false);
  if (mode & kAudioModeOnlyWhilePlaying) {
    m_app.ToggleAudioMode(kAudioModeOnlyWhilePlaying);
    m_audioSwitched = true;
  }
  CollectPathsInUse();
  return true;
}

void CPluginJobDlg::CollectPathsInUse() {
  if (!m_doc) return;
  // The shared lock is held for the whole walk, as the positions found on the way are used in the
  // calls that follow.
  const song::SongLockHold hold(m_doc->Lock(), song::CSongLock::Shared);
  // The master track (the first) holds no audio.
  for (std::size_t t = 1; t < m_doc->GetTrackCount(); ++t) {
    const song::Position track = m_doc->FindTrackPosition(static_cast<std::int32_t>(t));
    for (std::size_t b = 0; b < m_doc->GetTrackBlockCount(track); ++b) {
      const song::Position block = m_doc->FindBlockPosition(track, static_cast<std::int32_t>(b));
      for (std::size_t e = 0; e < m_doc->GetEventCount(track, block); ++e) {
        song::SongEventData event;
        const song::Position position =
            m_doc->FindEventPosition(track, block, static_cast<std::int32_t>(e));
        // Events that cannot be read, are not waves or carry no long data are passed over; the
        // type test must come before the cast below, which is right for wave events only.
        if (!m_doc->GetEventData(track, block, position, event, false) || event.type != MPWAVE ||
            !event.longData)
          continue;
        const auto* wave = reinterpret_cast<const song::SongWaveRecord*>(event.longData);
        if (wave->path) m_pathsInUse.insert(wave->path);
      }
    }
  }
}

void CPluginJobDlg::LayoutButtons(const QRect& client) {
  QPushButton* audition = Button(kIdAudition);
  // Hidden first, so that it stays hidden when the type test below returns early.
  audition->hide();
  CPluginPageDlg::LayoutButtons(client);
  if (!(Item().type & kTypeAudioJob)) return;
  const QRect ok = Button(pluginpages::kIdOk)->geometry();
  audition->setGeometry(ok.translated(-(ButtonWidth() + 2), 0));
  audition->show();
}

void CPluginJobDlg::OnAudition() {
  if (!m_doc) return;
  if (Previewing()) {
    StopAudition();
    return;
  }
  // A start can fail after some clips were queued; stopping cancels those and restores the
  // caption.
  if (!StartAudition()) StopAudition();
}

bool CPluginJobDlg::StartAudition() {
  if (!m_preview || !m_preview->Ready()) return false;
  std::vector<std::unique_ptr<pluginclients::CLockedEventList>> results;
  m_link.ApplyAndSave(Item(), results);
  // The maximum stands for no block found; it is still there when nothing is selected or no
  // block's info can be read, and the start then fails.
  LONGLONG origin = std::numeric_limits<LONGLONG>::max();
  {
    const song::SongLockHold hold(m_doc->Lock(), song::CSongLock::Shared);
    for (const auto& [block, selected] : m_doc->BlockSelection()) {
      song::SongBlockInfo info;
      if (m_doc->GetBlockInfo(selected.track, block, info)) origin = std::min<LONGLONG>(origin, info.start);
    }
  }
  if (origin == std::numeric_limits<LONGLONG>::max()) return false;
  int queued = 0;
  for (const auto& list : results) {
    const LONGLONG blockStart = list->Window().from;
    for (const pluginclients::CLockedEventList::Node& node : list->Nodes()) {
      if (!IsNewOrChangedClip(node)) continue;
      const tagMPWAVEFILE& wave = node.Event().MPWaveFile;
      const std::wstring path = wave.pzPath;
      // Entered before the clip is queued, so the file is on record for its owner even if the
      // preview refuses it.
      if (!m_pathsInUse.count(path)) m_newPaths.insert(path);
      // Event times count from their block's start and the preview starts at the earliest selected
      // block. An event at 480 in a block at 3840, with the origin at 1920, plays at tick 480 +
      // 3840 - 1920 = 2400.
      const auto tick = static_cast<std::int32_t>(node.Event().rtTime + blockStart - origin);
      if (!m_preview->QueueClip(path, wave.rtSampleStart, wave.rtSampleEnd, m_doc->TickToRefTime(tick)))
        return false;
      ++queued;
    }
  }
  // A job that made no new or changed clip counts as a failed start.
  if (queued == 0 || !m_preview->Start()) return false;
  Button(kIdAudition)->setText(tr("Stop"));
  m_timer.start(kJobAuditionPollMs, this);
  return true;
}

void CPluginJobDlg::StopAudition() {
  m_timer.stop();
  if (m_doc && m_preview) m_preview->Cancel();
  Button(kIdAudition)->setText(m_caption);
}

void CPluginJobDlg::timerEvent(QTimerEvent* event) {
  if (event->timerId() != m_timer.timerId()) {
    CPluginPageDlg::timerEvent(event);
    return;
  }
  // Polling notices a preview that ended by itself and puts the button back.
  if (m_doc && m_preview && !m_preview->Running()) StopAudition();
}

} // namespace pluginui
