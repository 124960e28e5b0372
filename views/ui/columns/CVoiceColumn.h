#pragma once
// CVoiceColumn: the current-track panel's "Voice" cell. Its text is the track's first voice as
// the device database names it (VoiceLogic, which caches the names per track); a click opens
// the track voice dialog through the installed runner to browse for another voice. The panel
// moves a track's cached name when the song reports that the track moved. [UI thread]

#include "views/model/columns/VoiceLogic.h"
#include "views/ui/columns/CTrkColumn.h"

#include <functional>

namespace views {

/// Runs the track voice dialog modally over `parent` for `choice`: true on OK with the chosen
/// voice (an MPPATCH event) in `chosen`, after the dialog kept its browse state for the next
/// use and auditioned the voice on the choice's port and channel; false on Cancel, with
/// nothing changed.
using TrackVoiceDialogRunner = std::function<bool(QWidget* parent, const VoiceChoice& choice, tagMPEVENT& chosen)>;

/// Installs the runner (null: none, so a click on the cell opens nothing) and answers the
/// previous one.
TrackVoiceDialogRunner SetTrackVoiceDialogRunner(TrackVoiceDialogRunner runner);

class CVoiceColumn final : public CTrkColumn {
 public:
  explicit CVoiceColumn(int width);

  /// Opens the track voice dialog (message 3036 instead for a track on all channels whose
  /// channels play on differing tone generators); on OK caches the chosen voice's name. The
  /// track info never changes: always false.
  bool OnClick(QWidget* window, int x, int y, song::SongTrackInfo& info) override;
  /// Moves the cached voice of `from` to `to`.
  void MoveCacheEntry(song::Position from, song::Position to) { Voice().MoveCacheEntry(from, to); }
  VoiceLogic& Voice() const { return static_cast<VoiceLogic&>(Logic()); }
};

} // namespace views
