/*
 * Lists the audio core's effects, offers them in a menu and runs the chosen one on the selected
 * audio. An effect's place in the list is its link to a command: the menu adds it to kEffectFirst
 * and the handler subtracts it again. CoreEffects and the handler's own effects source must
 * therefore keep the same order. The stereo test decides which effects the menu shows.
 */
#include "app/ui/EffectCommands.h"

#include "app/ui/CommandDispatcher.h"
#include "app/ui/FrameMenu.h"
#include "core/ICoreAudio.h"
#include "audiofiles/CWaveFile.h"
#include "pluginhost/ui/CommandFailure.h"

#include <QMenu>

#include <cstddef>

namespace app {

namespace {

constexpr std::uint16_t kEffectLast = 33321;
constexpr DWORD kTakesMono = 0x1;
constexpr DWORD kTakesStereo = 0x8;
constexpr DWORD kRegistered = 0x80000000u;
// The size of a record without its name, the least a usable record can need.
constexpr LONG kRecordHead = sizeof(core::CoreEffectInfo) - sizeof(core::CoreEffectInfo::name);

} // namespace

std::vector<pluginui::EffectDevice> CoreEffects(ICoreAudio* core) {
  std::vector<pluginui::EffectDevice> effects;
  LONG count = 0;
  if (!core || FAILED(core->GetEffectCount(&count))) return effects;
  for (LONG i = 0; i < count; ++i) {
    LONG needed = 0;
    // The first call only asks for the size, the second fills the record. A failure in either ends
    // the list and keeps the effects read so far.
    if (FAILED(core->GetEffectInfo(i, nullptr, 0, &needed)) || needed < kRecordHead) break;
    // The record's head, then the name and its terminating NUL.
    std::vector<std::byte> record(static_cast<std::size_t>(needed) + 1);
    auto* info = reinterpret_cast<core::CoreEffectInfo*>(record.data());
    if (FAILED(core->GetEffectInfo(i, info, static_cast<LONG>(record.size()), &needed))) break;
    effects.push_back({info->clsid, info->flags, std::string(info->name)});
  }
  return effects;
}

bool SelectedAudioIsStereo(song::CVelmoDoc* doc) {
  pluginui::AudioEvent audio;
  // Stereo is the answer when nothing is selected or the file's format cannot be read; only a
  // readable one-channel file counts as mono.
  if (!doc || !pluginui::FindFirstSelectedAudio(*doc, audio)) return true;
  audiofiles::CWaveFile file;
  audiofiles::WaveFormat format;
  return FAILED(file.ReadFormat(audio.path, &format)) || format.channels != 1;
}

void BuildEffectMenu(QMenu* menu, const std::vector<pluginui::EffectDevice>& effects, bool stereo) {
  // The former "Plug-in" pop-up goes first, so that clearing deletes the actions it showed.
  std::vector<QMenu*> popups;
  for (QAction* action : menu->actions())
    if (action->menu()) popups.push_back(action->menu());
  for (QMenu* popup : popups) delete popup;
  menu->clear();
  auto* others = new QMenu(QStringLiteral("Plug-in"), menu);
  // Skipped effects still use up their number: if effect 0 is unsuitable and effect 1 is shown,
  // its id is kEffectFirst + 1, which the handler turns back into index 1.
  for (std::size_t n = 0; n < effects.size() && kEffectFirst + n <= kEffectLast; ++n) {
    const pluginui::EffectDevice& effect = effects[n];
    if (!(effect.flags & (stereo ? kTakesStereo : kTakesMono))) continue;
    // Owned by `menu`, whose command connection also serves the "Plug-in" pop-up's items.
    QAction* item = MakeCommandAction(menu, QString::fromStdString(effect.name),
                                      static_cast<std::uint16_t>(kEffectFirst + n));
    (effect.flags & kRegistered ? menu : others)->addAction(item);
  }
  if (others->isEmpty()) delete others;
  else menu->addMenu(others);
}

void InstallEffectCommands(CommandDispatcher& dispatcher, EffectCommandContext context) {
  // The context is copied into the handler, but its song, effects and target are asked for anew at
  // each command.
  dispatcher.On(kEffectFirst, kEffectLast, [context](std::uint16_t command) {
    song::CVelmoDoc* doc = context.song();
    if (!doc) return;
    const std::vector<pluginui::EffectDevice> effects = context.effects();
    const std::size_t index = command - kEffectFirst;
    // The list is fetched again here and may be shorter than the one the menu was built from.
    if (index >= effects.size()) {
      pluginui::ShowCommandFailure();
      return;
    }
    pluginui::RunEffectCommand(*doc, effects[index], context.target(), *context.host, context.parent);
  });
  dispatcher.OnUpdate(kEffectFirst, kEffectLast, [context](std::uint16_t, CommandState& state) {
    pluginui::AudioEvent audio;
    song::CVelmoDoc* doc = context.song();
    // Only whether a selected audio event exists matters; the event found is dropped.
    state.enabled = doc && pluginui::FindFirstSelectedAudio(*doc, audio);
  });
}

} // namespace app
