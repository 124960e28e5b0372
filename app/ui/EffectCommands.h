#pragma once
// The Edit menu's effects (commands 33121 to 33321): the device core's audio effects that take
// the selected audio's channels (mono or stereo; stereo without a readable selection), the
// registered ones directly in the menu and the others under "Plug-in"; each one runs the effect
// command on the first selected audio block of the current song. [UI thread]

#include "pluginhost/ui/EffectCommand.h"

#include <functional>
#include <vector>

class QMenu;
class QWidget;
struct ICoreAudio;

namespace app {

class CommandDispatcher;

inline constexpr std::uint16_t kEffectFirst = 33121;  // up to 33321

/// The effects of the core's list in its order (none without a core or a list).
std::vector<pluginui::EffectDevice> CoreEffects(ICoreAudio* core);

/// True unless the first selected audio event's wave file reads as mono.
bool SelectedAudioIsStereo(song::CVelmoDoc* doc);

/// Fills `menu` (emptied first) with the effects that take `stereo` or mono material.
void BuildEffectMenu(QMenu* menu, const std::vector<pluginui::EffectDevice>& effects, bool stereo);

struct EffectCommandContext {
  std::function<song::CVelmoDoc*()> song;
  std::function<std::vector<pluginui::EffectDevice>()> effects;
  /// The recording folder and file name new files are made from.
  std::function<pluginui::RecordingTarget()> target;
  pluginui::IEffectCommandHost* host = nullptr;
  QWidget* parent = nullptr;
};

/// Installs the effect commands; each is enabled while the current song has selected audio.
void InstallEffectCommands(CommandDispatcher& dispatcher, EffectCommandContext context);

} // namespace app
