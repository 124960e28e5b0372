/*
 * Fills the frame's menus from the list of registered plug-ins, the open windows and the layout
 * names. Each item's command is the first id of its range plus an index, and the command handlers
 * subtract that first id to find the entry again. CompleteMainMenu swaps placeholder items for the
 * plug-in parts, while UpdateWindowList and UpdateLayoutMenu can run repeatedly, since they remove
 * their earlier entries by id range and tagged separator before adding new ones.
 */
#include "app/ui/PluginMenus.h"

#include "app/ui/FrameMenu.h"
#include "views/ui/dialogs/JobCommand.h"

#include <QAction>
#include <QMenu>

namespace app {

namespace {

constexpr std::uint32_t kTypeInMenus = 0x2;
constexpr std::uint32_t kTypeHidden = 0x4;
constexpr std::uint32_t kTypeTool = 0x10;
constexpr std::uint32_t kNativeHidden = 0x4;
constexpr int kWindowListLength = 9;
constexpr const char* kSeparatorTag = "entriesSeparator";

QString Name(const PluginMenuEntry& entry) { return QString::fromStdString(entry.displayName); }

/// Places `action` at `position` (-1: at the end); the position moves past it.
void Place(QMenu* menu, QAction* action, int& position) {
  // A null `before` makes insertAction append. The position advances with each insertion so that
  // successive entries keep their list order.
  QAction* before = position < 0 ? nullptr : ActionAt(menu, position);
  menu->insertAction(before, action);
  if (position >= 0) ++position;
}

// Strips spaces only, not tabs; a text of nothing but spaces becomes empty.
QString WithoutLeadingBlanks(const QString& text) {
  qsizetype start = 0;
  while (start < text.size() && text[start] == ' ') ++start;
  return text.mid(start);
}

/// Removes the actions of `menu` whose command lies in `first`..`last` and the separator
/// tagged with `first`.
void RemoveEntries(QMenu* menu, std::uint16_t first, std::uint16_t last) {
  // actions() returns a list of its own, so removing from the menu does not disturb the loop.
  for (QAction* action : menu->actions()) {
    const std::uint16_t command = CommandOf(action);
    // An action without the tag reads as 0 here, so `first` must not be 0.
    if ((command >= first && command <= last) || action->property(kSeparatorTag).toUInt() == first) {
      menu->removeAction(action);
      delete action;
    }
  }
}

QAction* TaggedSeparator(QMenu* menu, std::uint16_t first) {
  auto* separator = new QAction(menu);
  separator->setSeparator(true);
  // The tag ties the separator to its command range, so a rebuild removes this one and leaves the
  // menu's other separators alone.
  separator->setProperty(kSeparatorTag, unsigned{first});
  return separator;
}

/// Removes the item at `position` when it carries `placeholder`; true when it did.
bool TakePlaceholder(QMenu* menu, int position, std::uint16_t placeholder) {
  QAction* action = menu ? ActionAt(menu, position) : nullptr;
  // An item that opens a pop-up is never taken as a placeholder, whatever its command.
  if (CommandOf(action) != placeholder || action->menu()) return false;
  menu->removeAction(action);
  delete action;
  return true;
}

bool IsMenuPlugin(const PluginMenuEntry& entry) {
  return (entry.type & kTypeInMenus) && !(entry.type & kTypeHidden) &&
         !(entry.nativeType & kNativeHidden);
}

} // namespace

// A nonzero native type marks an audio plug-in, and `audio` selects which kind is listed. Ids come
// from the list index, not from the place in the menu, so skipped entries leave gaps instead of
// shifting the ids after them.
PluginMenuResult BuildPluginMenu(QMenu* menu, const std::vector<PluginMenuEntry>& entries,
                                 bool audio, int mixerPosition, int itemPosition,
                                 const PluginLoaded& loaded) {
  PluginMenuResult result;
  auto* mixers = new QMenu(QStringLiteral("Audio Mixer"), menu);
  for (const PluginMenuEntry& entry : entries) {
    if (!IsMenuPlugin(entry) || audio != (entry.nativeType != 0)) continue;
    if (entry.type & kTypeTool) {
      // List index 127 gives 627, the last id used; 128 and above get no item.
      if (kToolPluginFirst + entry.listIndex >= 628) continue;
      Place(menu, MakeCommandAction(menu, Name(entry), kToolPluginFirst + entry.listIndex),
            itemPosition);
      ++result.count;
      continue;
    }
    // List index 128 still fits: it opens with 778 and unloads with 928.
    if (kOpenPluginFirst + entry.listIndex > 778) continue;
    const auto open = static_cast<std::uint16_t>(kOpenPluginFirst + entry.listIndex);
    const bool isLoaded = loaded && loaded(entry.listIndex);
    if (entry.nativeType & kNativeMixer) {
      // Recorded when the item is made, so the caller gets the command even if the pop-up is not
      // placed.
      if (!result.firstMixerCommand) result.firstMixerCommand = open;
      QAction* item = MakeCommandAction(mixers, Name(entry), open);
      item->setCheckable(true);
      item->setChecked(isLoaded);
      mixers->addAction(item);
      continue;
    }
    auto* popup = new QMenu(Name(entry), menu);
    popup->addAction(MakeCommandAction(popup, QStringLiteral("Open"), open));
    popup->addAction(MakeCommandAction(
        popup, QStringLiteral("Unload"),
        static_cast<std::uint16_t>(kUnloadPluginFirst + entry.listIndex)));
    popup->menuAction()->setCheckable(true);
    popup->menuAction()->setChecked(isLoaded);
    Place(menu, popup->menuAction(), itemPosition);
    ++result.count;
  }
  if (audio) {
    // Placed after the plug-ins: with both positions 0, plug-ins A and B go in first and the mixer
    // pop-up then lands above them.
    if (mixerPosition >= 0) Place(menu, mixers->menuAction(), mixerPosition);
    // The mixers count as one entry together, even when there are none or their pop-up is not
    // placed.
    ++result.count;
  }
  // An unplaced pop-up would otherwise live on as an unused child of the menu; its items go with
  // it.
  if (!audio || mixerPosition < 0) delete mixers;
  return result;
}

int BuildJobMenu(QMenu* menu, const std::vector<PluginMenuEntry>& entries, bool audio) {
  const std::uint32_t kind = audio ? 0x20 : 0x40;
  const std::uint16_t first = audio ? views::kCmdFirstAudioJob : views::kCmdFirstMidiJob;
  const std::uint16_t last = audio ? views::kCmdLastAudioJob : views::kCmdLastMidiJob;
  int added = 0;
  for (const PluginMenuEntry& entry : entries) {
    // All three bits must be set: 0x421 for audio jobs, 0x441 for MIDI jobs.
    const std::uint32_t needed = 0x1 | 0x400 | kind;
    if ((entry.type & needed) != needed || first + entry.listIndex > last) continue;
    menu->addAction(MakeCommandAction(menu, Name(entry),
                                      static_cast<std::uint16_t>(first + entry.listIndex)));
    ++added;
  }
  return added;
}

int BuildDefaultWindowMenu(QMenu* menu, const std::vector<PluginMenuEntry>& entries) {
  int added = 0;
  for (const PluginMenuEntry& entry : entries) {
    const bool windowPlugin = (entry.type & kTypeInMenus) && (entry.type & kTypeTool);
    // Takes native plug-ins only, leaving out hidden ones and mixers; list index 127 reaches the
    // last id, 33458.
    const bool native = entry.nativeType != 0 && !(entry.nativeType & (kNativeHidden | kNativeMixer));
    if (!windowPlugin || !native || kDefaultWindowFirst + entry.listIndex > 33458) continue;
    menu->addAction(MakeCommandAction(
        menu, Name(entry), static_cast<std::uint16_t>(kDefaultWindowFirst + entry.listIndex)));
    ++added;
  }
  return added;
}

std::uint16_t CompleteMainMenu(const std::vector<QMenu*>& popups,
                               const std::vector<PluginMenuEntry>& entries,
                               const PluginLoaded& loaded) {
  // An index past the end gives null, and the steps for that menu are then skipped.
  auto popup = [&](std::size_t index) { return index < popups.size() ? popups[index] : nullptr; };
  std::uint16_t firstMixer = 0;
  // Taking the placeholder also guards against filling twice: a second call no longer finds it and
  // adds no plug-ins.
  if (TakePlaceholder(popup(2), 0, 33112))
    firstMixer = BuildPluginMenu(popup(2), entries, true, 0, 0, loaded).firstMixerCommand;
  // Without audio the mixer position has no effect, and -1 appends the plug-ins.
  if (TakePlaceholder(popup(5), 0, 33113)) BuildPluginMenu(popup(5), entries, false, 0, -1, loaded);
  if (QMenu* edit = popup(1)) {
    // The job pop-ups are found where the table has them, before the placeholder goes.
    QMenu* midiJobs = PopupAt(edit, 11);
    QMenu* audioJobs = PopupAt(edit, 12);
    QMenu* effects = PopupAt(edit, 13);
    TakePlaceholder(edit, 0, 33461);
    if (TakePlaceholder(midiJobs, 0, 32857)) BuildJobMenu(midiJobs, entries, false);
    if (TakePlaceholder(audioJobs, 0, 32959)) BuildJobMenu(audioJobs, entries, true);
    if (effects) effects->clear();
  }
  // The command at position 3 confirms the menu's expected layout before position 14 is relied on.
  if (QMenu* setup = popup(4); setup && CommandOf(ActionAt(setup, 3)) == 32772) {
    if (TakePlaceholder(PopupAt(setup, 14), 0, 33330))
      BuildDefaultWindowMenu(PopupAt(setup, 14), entries);
  }
  return firstMixer;
}

// With several mixers loaded, the first in list order wins. The update handler of the "Open"
// commands uses this too, so both ways of setting the checks agree.
std::uint16_t CheckedMixerCommand(const std::vector<PluginMenuEntry>& entries, const PluginLoaded& loaded) {
  for (const PluginMenuEntry& entry : entries)
    if ((entry.nativeType & kNativeMixer) && loaded && loaded(entry.listIndex))
      return static_cast<std::uint16_t>(kOpenPluginFirst + entry.listIndex);
  return 0;
}

void UpdateMixerChecks(QMenu* mixerMenu, const std::vector<PluginMenuEntry>& entries,
                       const PluginLoaded& loaded) {
  const std::uint16_t checked = CheckedMixerCommand(entries, loaded);
  // With no mixer loaded `checked` is 0, which matches no mixer item, as their ids start at 650;
  // all checks are cleared.
  for (QAction* action : mixerMenu->actions()) action->setChecked(CommandOf(action) == checked);
}

void UpdateWindowList(QMenu* windowMenu, const std::vector<QString>& titles,
                      std::uint16_t firstCommand, std::uint16_t anchorCommand, int entries) {
  RemoveEntries(windowMenu, firstCommand, static_cast<std::uint16_t>(firstCommand + kWindowListLength));
  // Looked up after the removal, because the old tagged separator could itself match an anchor of
  // 0 and is deleted there. The last match wins; without one the anchor stays null and the entries
  // are appended.
  QAction* anchor = nullptr;
  for (QAction* action : windowMenu->actions())
    if (CommandOf(action) == anchorCommand) anchor = action;
  int number = 0;
  for (const QString& title : titles) {
    // Tested before each title, so exactly 9 titles give no "Others...", while 12 give 9 numbered
    // items and then "Others..." at firstCommand + 9. `entries` must not exceed 9, or a numbered
    // item would share that id.
    if (number == entries) {
      windowMenu->insertAction(
          anchor, MakeCommandAction(windowMenu, QStringLiteral("Others..."),
                                    static_cast<std::uint16_t>(firstCommand + kWindowListLength)));
      break;
    }
    ++number;
    // The title is filled in last, so a "%1" within it is not taken for a place marker.
    const QString text = QStringLiteral("&%1 %2").arg(number).arg(WithoutLeadingBlanks(title));
    windowMenu->insertAction(
        anchor, MakeCommandAction(windowMenu, text,
                                  static_cast<std::uint16_t>(firstCommand + number - 1)));
  }
  // Inserted after the entries and before the anchor, so it divides the list from what follows.
  if (number > 0) windowMenu->insertAction(anchor, TaggedSeparator(windowMenu, firstCommand));
}

void UpdateLayoutMenu(QMenu* layoutMenu, const std::vector<std::string>& names) {
  // Runs before the check for names, so an empty list also clears the earlier entries and their
  // separator.
  RemoveEntries(layoutMenu, kLayoutFirst, kLayoutFirst + kLayoutEntries - 1);
  if (names.empty()) return;
  layoutMenu->addAction(TaggedSeparator(layoutMenu, kLayoutFirst));
  for (std::size_t i = 0; i < names.size() && i < kLayoutEntries; ++i)
    layoutMenu->addAction(MakeCommandAction(layoutMenu, QString::fromStdString(names[i]),
                                            static_cast<std::uint16_t>(kLayoutFirst + i)));
}

} // namespace app
