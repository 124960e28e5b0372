#pragma once
// What the arranger document asks of its panel, the view of the plug-in's page. The document
// finds the panel as its page view and does nothing of this while there is none. [UI thread]

#include "platform/com/WinTypes.h"
#include "player/PlayerContract.h"

namespace arranger {

/// The panel's private messages (posted, handled later on the UI thread).
enum PanelMessage : UINT {
  kOpenListMessage = 0x593,        ///< a value label was clicked: open its list
  kResetMessage = 0x594,           ///< the arrangement was declared out of date
  kTrackChangesMessage = 0x595,    ///< track changes are queued
  kStylesChangedMessage = 0x596,   ///< the style list changed
  kSwitch2Message = 0x597,         ///< a track's second switch changed
  kSwitch1Message = 0x598,         ///< a track's first switch changed
  kArrangementLoadedMessage = 0x599, ///< loaded with an arrangement present
};

class IArrangerPanel {
 public:
  /// Posts `message` (with `value` as its parameter) to the panel.
  virtual void PostPanelMessage(UINT message, DWORD value = 0) = 0;
  /// After the document loaded its settings: the controls take the stored choices.
  virtual void RefreshFromDocument() = 0;
  /// The transport changed; then it started or stopped.
  virtual void OnTransportChanged() = 0;
  virtual void OnPlayStarted() = 0;
  virtual void OnPlayStopped() = 0;
  /// The arrangement was cleared: the chord lookup forgets its chords.
  virtual void ResetChordDisplay() = 0;
  /// Every change message of the song, before the document's own bookkeeping reads it.
  virtual void OnSongChanged(const tagMPMSG& message) = 0;

 protected:
  ~IArrangerPanel() = default;
};

} // namespace arranger
