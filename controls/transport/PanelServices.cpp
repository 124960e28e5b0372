/*
 * Implements the small helpers that connect a panel widget to its parent's playback state, its
 * tool tip and its module name.
 */
#include "controls/transport/PanelServices.h"

#include "pluginsdk/CPluginModuleApp.h"
#include "shared/pictures/PictureText.h"

#include <QWidget>

namespace transport {

bool ParentIsPlaying(const QWidget* widget) {
  // The cast goes sideways from QWidget to an unrelated interface, so it needs dynamic_cast; a
  // null pointer stays null.
  const auto* state = dynamic_cast<const PlaybackState*>(widget ? widget->parentWidget() : nullptr);
  return state && state->IsPlaying();
}

void SetToolTipOf(QWidget& widget, const char* text) {
  widget.setToolTip(text ? pictures::TextFromLegacy(text) : QString());
}

const char* ResourceModule() {
  const pluginsdk::CPluginModuleApp* app = pluginsdk::ModuleApp();
  return app ? app->ModuleName().c_str() : "Deckbar";
}

} // namespace transport
