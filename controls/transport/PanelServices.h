#pragma once
// What the panel's widgets need of the panel around them: the module whose pictures they load,
// whether the player is playing (asked of their parent, the panel view) and the panel's
// playback command numbers. [UI thread]

#include "platform/com/WinTypes.h"

#include <functional>

class QWidget;

namespace transport {

/// The panel's command numbers that widgets send while the user holds or drags them.
inline constexpr UINT kCommandPlay = 1001;
inline constexpr UINT kCommandStop = 1004;

/// Delivers a command number to the widget's owner.
using CommandCallback = std::function<void(UINT command)>;

/// Implemented by the panel view: whether the player is playing now.
class PlaybackState {
 public:
  virtual ~PlaybackState() = default;
  virtual bool IsPlaying() const = 0;
};

/// Whether the player is playing, asked of `widget`'s parent; false when the parent cannot
/// tell.
bool ParentIsPlaying(const QWidget* widget);

/// Gives `widget` the tip `text` (legacy code-page bytes; null or empty: no tip).
void SetToolTipOf(QWidget& widget, const char* text);

/// The module whose pictures and strings the widgets load: the module application's, else
/// "Deckbar".
const char* ResourceModule();

} // namespace transport
