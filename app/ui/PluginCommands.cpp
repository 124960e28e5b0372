#include "app/ui/PluginCommands.h"

#include "app/ui/CommandDispatcher.h"
#include "app/ui/FramePlugins.h"
#include "app/ui/PluginMenus.h"
#include "pluginhost/CPluginList.h"
#include "pluginhost/CPluginManager.h"
#include "pluginhost/CPluginTable.h"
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

void OpenOrSelect(const PluginCommandContext& context, std::uint32_t index) {
  song::CVelmoDoc* doc = context.song();
  pluginhost::CPluginManager* manager = doc ? doc->PluginManager() : nullptr;
  if (!manager) return;
  if (pluginhost::CPluginTable* loaded = EntryWithIndex(&manager->Plugins(), index)) {
    manager->ActivatePlugin(loaded);
    return;
  }
  const pluginhost::CPluginTable* entry = EntryWithIndex(context.registered(), index);
  if (!entry) return;
  if (entry->NativeType() & kNativeMixer) {
    doc->EnableEngine(false);
    context.selectMixer(*doc, entry->GetClsidString());
    doc->EnableEngine(true);
  } else {
    manager->OpenPlugin(index, true);
  }
}

} // namespace

void InstallPluginCommands(CommandDispatcher& dispatcher, PluginCommandContext context) {
  auto enabled = [context](std::uint16_t, CommandState& state) { state.enabled = ManagerOf(context) != nullptr; };
  dispatcher.On(kToolPluginFirst, kToolPluginLast, [context](std::uint16_t command) {
    if (pluginhost::CPluginManager* manager = ManagerOf(context)) manager->OpenPlugin(command - kToolPluginFirst, true);
  });
  dispatcher.OnUpdate(kToolPluginFirst, kToolPluginLast, enabled);
  dispatcher.On(kOpenPluginFirst, kOpenPluginLast,
                [context](std::uint16_t command) { OpenOrSelect(context, command - kOpenPluginFirst); });
  dispatcher.OnUpdate(kOpenPluginFirst, kOpenPluginLast, enabled);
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
