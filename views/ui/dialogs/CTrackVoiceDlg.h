#pragma once
// CTrackVoiceDlg: the voice list dialog the Voice column opens for one track. Every voice it
// auditions goes through the song to the track's MIDI port and channel. RunTrackVoiceDlg is
// the column's whole use of it: open, and on OK audition the chosen voice and hand it back.
// [UI thread]

#include "pluginsdk/pages/CVoiceListDlg.h"

#include <functional>
#include <optional>

namespace song {
class CVelmoDoc;
}

namespace views {

class CTrackVoiceDlg final : public pluginpages::CVoiceListDlg {
 public:
  /// `doc` must outlive the dialog.
  explicit CTrackVoiceDlg(song::CVelmoDoc& doc, QWidget* parent = nullptr);

  /// The song output port id the voices go to.
  void SetPort(std::int32_t port) { m_port = port; }
  /// The channel 0 to 15; a track without a channel of its own (-1) uses 0.
  void SetChannel(std::int32_t channel) { m_channel = channel < 0 ? 0 : channel & 0x0F; }
  std::int32_t Port() const { return m_port; }
  std::int32_t Channel() const { return m_channel; }

  using CVoiceListDlg::Audition;
  /// Sends `event` at once to the dialog's port and channel through the song's output filter;
  /// false when the song has no core or the port is not open.
  bool Audition(const tagMPEVENT& event);

 protected:
  bool SendEvent(tagMPEVENT* event) override { return event && Audition(*event); }

 private:
  song::CVelmoDoc& m_doc;
  std::int32_t m_port = 0;
  std::int32_t m_channel = 0;
};

/// What the Voice column opens the dialog with.
struct TrackVoiceRequest {
  tagMPEVENT voice{};               ///< MPPATCH: MSB, LSB and program in the data bytes
  IDeviceDatabase* database = nullptr;  ///< null: the plain lists
  GUID toneGenerator{};             ///< the track channel's item in the database
  std::int32_t port = 0;
  std::int32_t channel = -1;
};

/// Shows the dialog modally (`run` stands in for it in tests: it gets the initialised dialog
/// and returns its result). On OK the chosen voice is auditioned and returned; on Cancel
/// nothing is sent and nothing returned. [UI thread]
std::optional<tagMPEVENT> RunTrackVoiceDlg(song::CVelmoDoc& doc, const TrackVoiceRequest& request,
                                           QWidget* parent = nullptr,
                                           const std::function<int(CTrackVoiceDlg&)>& run = {});

} // namespace views
