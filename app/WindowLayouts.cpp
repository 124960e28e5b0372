/*
 * Turns the windows of listed plug-ins into layout records and back, matched by class id.
 * Capturing walks the manager's list once. Applying moves the main window, sorts the open entries
 * into the mixer and the other candidates, serves the records in their stored order, and at the
 * end closes or hides the windows no record claimed.
 */
#include "app/WindowLayouts.h"

#include "app/store/CShortcutGroup.h"
#include "pluginhost/CPluginList.h"
#include "pluginhost/CPluginManager.h"
#include "pluginhost/CPluginTable.h"
#include "pluginhost/PluginApplication.h"

#include <algorithm>
#include <vector>

namespace app {

namespace {

constexpr DWORD kTypeListed = 0x2;

bool IsListed(const pluginhost::CPluginTable& entry) { return (entry.Type() & kTypeListed) != 0; }
bool IsMixer(const pluginhost::CPluginTable& entry) {
  return (entry.NativeType() & pluginhost::kNativeAudioMixer) != 0;
}

/// Places one entry's window, bringing it up first when it has none (opening a registered
/// plug-in only where `open` allows and it is no mixer).
void PlaceClientWindow(pluginhost::CPluginManager& manager, pluginhost::CPluginTable* entry,
                       const pluginpages::WindowPlacement& placement, bool open,
                       pluginhost::IPluginWindows* windows) {
  if (!entry) return;
  if (!entry->Window()) {
    if (!open || IsMixer(*entry)) {
      manager.ActivatePlugin(entry);
    } else {
      // From here on the entry is the one in the manager's list at the returned position, not the
      // registered one passed in, so the placement goes to the opened plug-in.
      POSITION opened = manager.OpenPlugin(entry->ListIndex(), true);
      if (!opened) return;
      entry = manager.Plugins().GetAt(opened);
    }
  }
  // The window is asked for again, since the steps above need not have given the entry one.
  if (entry->Window() && windows) windows->SetPlacement(*entry, placement);
}

} // namespace

CWindowLayout CaptureLayout(const std::string& name, const MainWindowPlacement& main,
                            pluginhost::CPluginManager* manager, pluginhost::IPluginWindows* windows) {
  CWindowLayout layout;
  layout.name = name;
  if (main.get) layout.mainPlacement = main.get();
  if (!manager || !windows) return layout;
  for (POSITION p = manager->Plugins().GetHeadPosition(); p;) {
    pluginhost::CPluginTable* entry = manager->Plugins().GetNext(p);
    if (!IsListed(*entry) || !entry->Window()) continue;
    const std::optional<GUID> clsid = com::ParseGuid(entry->GetClsidString());
    LayoutWindowRecord record;
    // A class id that does not parse or a placement that cannot be read drops the entry, so no
    // half-filled record is stored.
    if (!clsid || !windows->GetPlacement(*entry, record.placement)) continue;
    record.clsid = *clsid;
    layout.windows.push_back(record);
  }
  return layout;
}

void ApplyLayout(const CWindowLayoutList& list, std::size_t index, const MainWindowPlacement& main,
                 pluginhost::CPluginManager* manager, const pluginhost::CPluginList* registered,
                 pluginhost::IPluginWindows* windows) {
  if (index >= list.layouts.size()) return;
  const CWindowLayout& layout = *list.layouts[index];
  if (main.set) main.set(layout.mainPlacement);
  if (!manager) return;
  std::vector<pluginhost::CPluginTable*> candidates;
  pluginhost::CPluginTable* mixer = nullptr;
  for (POSITION p = manager->Plugins().GetHeadPosition(); p;) {
    pluginhost::CPluginTable* entry = manager->Plugins().GetNext(p);
    if (!IsListed(*entry) || (entry->NativeType() & pluginhost::kNativeAudioPlugin)) continue;
    if (IsMixer(*entry))
      mixer = entry;
    else
      candidates.push_back(entry);
  }
  for (const LayoutWindowRecord& record : layout.windows) {
    const std::string clsid = com::GuidToString(record.clsid);
    const auto open = std::find_if(candidates.begin(), candidates.end(), [&](pluginhost::CPluginTable* e) {
      return EqualsIgnoringCase(e->GetClsidString(), clsid);
    });
    if (open != candidates.end()) {
      PlaceClientWindow(*manager, *open, record.placement, false, windows);
      // A claimed entry leaves the candidates, which keeps it from the closing pass below and lets
      // a second record of the same class take the next open entry.
      candidates.erase(open);
      continue;
    }
    pluginhost::CPluginTable* known = registered ? registered->FindByClsid(clsid) : nullptr;
    if (!known) continue;
    if (IsMixer(*known)) {
      // The registered entry only tells that the record means the mixer; the window placed is that
      // of the mixer already in the manager's list, and a null one is ignored. Clearing the
      // pointer keeps it from being hidden at the end.
      PlaceClientWindow(*manager, mixer, record.placement, true, windows);
      mixer = nullptr;
    } else {
      PlaceClientWindow(*manager, known, record.placement, true, windows);
    }
  }
  for (pluginhost::CPluginTable* entry : candidates) {
    if (!entry->Window()) continue;
    if (entry->IsWindowBound())
      manager->ClosePlugin(entry);
    else
      manager->HidePluginWindow(entry);
  }
  if (mixer && mixer->Window()) manager->HidePluginWindow(mixer);
}

} // namespace app
