#pragma once
// SongJobPreview: the job dialog's preview renderer over a song's audio engine: the clips of an
// audition are queued on the engine's mixdown bus and played there, beside the song's own
// audio. A preview that starts replaces one still playing. [UI thread]

#include "pluginhost/ui/CPluginJobDlg.h"

namespace pluginui {

class SongJobPreview final : public IJobPreview {
 public:
  /// `doc` must outlive the preview.
  explicit SongJobPreview(song::CVelmoDoc& doc) : m_doc(doc) {}

  /// True when the song has an audio engine and its mixdown takes new clips (a new list).
  bool Ready() override;
  /// Queues the clip's source range (100-ns units of the file) at `startRefTime`.
  bool QueueClip(const std::wstring& path, LONGLONG sampleStart, LONGLONG sampleEnd, LONGLONG startRefTime) override;
  bool Start() override;
  void Cancel() override;
  /// True while the engine plays the mixdown.
  bool Running() override;

 private:
  song::CVelmoDoc& m_doc;
  std::uint32_t m_nextClip = 0;
};

} // namespace pluginui
