/*
 * Runs a preview as one sequence on the document's mixdown: Ready opens a new clip list and
 * restarts the numbering at 0, QueueClip adds under the next number, and Start and Cancel switch
 * the run on or off.
 */
#include "pluginhost/ui/SongJobPreview.h"

#include "platform/com/WideText.h"
#include "song/CVelmoDoc.h"

namespace pluginui {

bool SongJobPreview::Ready() {
  m_nextClip = 0;
  return m_doc.AudioEngine() && m_doc.BeginMixdown() != 0;
}

bool SongJobPreview::QueueClip(const std::wstring& path, LONGLONG sampleStart, LONGLONG sampleEnd,
                               LONGLONG startRefTime) {
  return m_doc.AddMixdownClip(m_nextClip++, com::ToUtf8(path), startRefTime, sampleStart, sampleEnd) != 0;
}

bool SongJobPreview::Start() { return m_doc.RunMixdown(true) != 0; }

void SongJobPreview::Cancel() { m_doc.RunMixdown(false); }

bool SongJobPreview::Running() { return m_doc.IsEngineFlagSet() != 0; }

} // namespace pluginui
