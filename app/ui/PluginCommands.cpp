#include "app/ui/PluginCommands.h"

#include "app/AppStrings.h"
#include "app/ui/CommandDispatcher.h"
#include "app/ui/FramePlugins.h"
#include "app/ui/PluginMenus.h"
#include "pluginhost/CPluginList.h"
#include "pluginhost/CPluginManager.h"
#include "pluginhost/CPluginTable.h"
#include "platform/sys/MessageBox.h"
#include "song/CVelmoDoc.h"

#include <memory>

namespace app {

namespace {

constexpr std::uint16_t kToolPluginLast = 628;
constexpr std::uint16_t kOpenPluginLast = 778;
constexpr std::uint16_t kUnloadPluginLast = 928;
constexpr std::uint16_t kDefaultWindowLast = 33458;

pluginhost::CPluginManager* ManagerOf(const PluginCommandContext& context) {
  song::CVelmoDoc* doc = context.song();
  return doc ? doc->PluginManager() : nullptr;
}

/// Whether a song of `context` other than `doc` has the plug-in of `entry` loaded.
bool OpenForAnotherSong(const PluginCommandContext& context, const song::CVelmoDoc& doc,
                        const pluginhost::CPluginTable& entry) {
  if (!context.songs) return false;
  for (const song::CVelmoDoc* other : context.songs()) {
    const pluginhost::CPluginManager* manager = other && other != &doc ? other->PluginManager() : nullptr;
    if (manager && manager->Plugins().FindByClsid(entry.GetClsidString())) return true;
  }
  return false;
}

/// Tells the user that the plug-in `entry` names did not open for `doc`, and that another song
/// has it when one does (a plug-in may serve one song at a time).
void ShowOpenFailure(const PluginCommandContext& context, const song::CVelmoDoc& doc,
                     const pluginhost::CPluginTable& entry) {
  std::string text = FormatString(kStrFailedToOpenPort, {entry.Info().displayName});
  if (OpenForAnotherSong(context, doc, entry)) text += ": it is open for another song.";
  sys::MessageBox(kStrFailedToOpenPort, text, AppTitle(), sys::MB_OK | sys::MB_ICONWARNING);
}

/// Brings the song's instance of `entry` forward, showing its window; false when it has none
/// or its window cannot show.
bool ShowLoaded(pluginhost::CPluginManager& manager, const pluginhost::CPluginTable& entry) {
  pluginhost::CPluginTable* loaded = EntryWithIndex(&manager.Plugins(), entry.ListIndex());
  return loaded && manager.ActivatePlugin(loaded);
}

/// Whether "Open" on `entry` showed its window: a loaded plug-in is brought forward, an audio
/// mixer is made the song's mixer first, any other plug-in is opened with its window.
bool OpenOrSelect(const PluginCommandContext& context, song::CVelmoDoc& doc,
                  pluginhost::CPluginManager& manager, const pluginhost::CPluginTable& entry) {
  if (EntryWithIndex(&manager.Plugins(), entry.ListIndex())) return ShowLoaded(manager, entry);
  if (entry.NativeType() & kNativeMixer) {
    doc.EnableEngine(false);
    const bool selected = context.selectMixer(doc, entry.GetClsidString());
    doc.EnableEngine(true);
    return selected && ShowLoaded(manager, entry);
  }
  return manager.OpenPlugin(entry.ListIndex(), true) != nullptr;
}

/// Runs `open` for the registered plug-in with `index` on the song's plug-in manager; when it
/// fails the user is told.
template <typename Open>
void OpenRegistered(const PluginCommandContext& context, std::uint32_t index, Open open) {
  song::CVelmoDoc* doc = context.song();
  pluginhost::CPluginManager* manager = doc ? doc->PluginManager() : nullptr;
  const pluginhost::CPluginTable* entry = EntryWithIndex(context.registered(), index);
  if (!manager || !entry) return;
  if (!open(*doc, *manager, *entry)) ShowOpenFailure(context, *doc, *entry);
}

} // namespace

void InstallPluginCommands(CommandDispatcher& dispatcher, PluginCommandContext context) {
  auto enabled = [context](std::uint16_t, CommandState& state) { state.enabled = ManagerOf(context) != nullptr; };
  dispatcher.On(kToolPluginFirst, kToolPluginLast, [context](std::uint16_t command) {
    OpenRegistered(context, command - kToolPluginFirst,
                   [](song::CVelmoDoc&, pluginhost::CPluginManager& manager, const pluginhost::CPluginTable& entry) {
                     return manager.OpenPlugin(entry.ListIndex(), true) != nullptr;
                   });
  });
  dispatcher.OnUpdate(kToolPluginFirst, kToolPluginLast, enabled);
  dispatcher.On(kOpenPluginFirst, kOpenPluginLast, [context](std::uint16_t command) {
    OpenRegistered(context, command - kOpenPluginFirst,
                   [&context](song::CVelmoDoc& doc, pluginhost::CPluginManager& manager,
                              const pluginhost::CPluginTable& entry) {
                     return OpenOrSelect(context, doc, manager, entry);
                   });
  });
  // The menu's refresh sets each item's check from here: the song's mixer keeps its mark.
  dispatcher.OnUpdate(kOpenPluginFirst, kOpenPluginLast, [context](std::uint16_t command, CommandState& state) {
    pluginhost::CPluginManager* manager = ManagerOf(context);
    state.enabled = manager != nullptr;
    state.checked = manager && command == CheckedMixerCommand(MenuEntriesOf(context.registered()), LoadedIn(manager));
  });
  dispatcher.On(kUnloadPluginFirst, kUnloadPluginLast, [context](std::uint16_t command) {
    pluginhost::CPluginManager* manager = ManagerOf(context);
    if (pluginhost::CPluginTable* loaded = manager ? EntryWithIndex(&manager->Plugins(), command - kUnloadPluginFirst) : nullptr)
      manager->ClosePlugin(loaded);
  });
  dispatcher.OnUpdate(kUnloadPluginFirst, kUnloadPluginLast, enabled);
  // The chosen default window is the frame's until the program ends; its item is checked.
  auto chosen = std::make_shared<std::uint16_t>(0);
  dispatcher.On(kDefaultWindowFirst, kDefaultWindowLast, [context, chosen](std::uint16_t command) {
    const pluginhost::CPluginTable* entry = EntryWithIndex(context.registered(), command - kDefaultWindowFirst);
    if (!entry) return;
    *chosen = command;
    context.storeDefaultWindow(entry->GetClsidString());
  });
  dispatcher.OnUpdate(kDefaultWindowFirst, kDefaultWindowLast, [chosen](std::uint16_t command, CommandState& state) {
    state.checked = command == *chosen;
  });
}

} // namespace app
