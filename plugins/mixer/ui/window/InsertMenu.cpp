/*
 * Builds a submenu for each insert slot of a mixer unit and carries out the choice made there.
 * AddInsertMenus sets up the titled submenus at once, and FillSlotMenu fills one when it is first
 * opened. The actions hold the unit lookup instead of a unit pointer and call it again when
 * triggered, so a unit that has gone by then is simply passed over. The document is held by
 * reference and must outlive the menu.
 */
#include "plugins/mixer/ui/window/InsertMenu.h"

#include "plugins/mixer/CMixerUnit.h"
#include "plugins/mixer/CNerbMixerDocument.h"

#include <QActionGroup>
#include <QMenu>

namespace mixerui {

namespace {

QString EffectName(const GUID& classId) { return QString::fromStdString(mixer::EffectClassName(classId)); }

/// "(none)", the host's effects (`current` checked) and "Edit...", for slot `slot`.
void FillSlotMenu(QMenu& pop, mixer::CNerbMixerDocument& document, const std::function<mixer::CMixerUnit*()>& unit,
                  int slot, const GUID& current, bool playing) {
  auto* choices = new QActionGroup(&pop);
  // The lookup is copied into the lambda, as the action runs after this function has returned. A
  // missing unit is ignored silently; a refused insert brings up a message.
  auto choose = [&document, unit, slot](int effectIndex) {
    if (mixer::CMixerUnit* target = unit(); target && !document.SetUnitInsert(*target, slot, effectIndex))
      document.Session().ShowMessage("The effect could not be inserted.");
  };
  auto addChoice = [&](const QString& text, bool checked, int effectIndex) {
    QAction* choice = pop.addAction(text);
    choice->setCheckable(true);
    choice->setChecked(checked);
    choice->setEnabled(!playing);
    choices->addAction(choice);
    QObject::connect(choice, &QAction::triggered, &pop, [choose, effectIndex] { choose(effectIndex); });
  };
  // A null class id means an empty slot, and -1 is the index that stands for no effect.
  addChoice("(none)", current == GUID{}, -1);
  const DWORD effects = document.Session().GetEffectCount();
  // Entries with a null class id are left out, but i stays the host's index: if entry 1 is null,
  // the item for entry 2 still passes 2.
  for (DWORD i = 0; i < effects; ++i)
    if (const GUID classId = document.Session().GetEffectInfo(i, nullptr); classId != GUID{})
      addChoice(EffectName(classId), classId == current, static_cast<int>(i));
  pop.addSeparator();
  QAction* edit = pop.addAction("&Edit...");
  // Depends on the slot holding an effect, not on playback, so the editor can be opened while
  // playing.
  edit->setEnabled(current != GUID{});
  QObject::connect(edit, &QAction::triggered, &pop, [unit, slot] {
    if (mixer::CMixerUnit* target = unit())
      if (mixer::CInsertSlot* open = target->GetInsert(slot)) open->ShowEditor();
  });
}

} // namespace

void AddInsertMenus(QMenu& menu, mixer::CNerbMixerDocument& document, const std::function<mixer::CMixerUnit*()>& unit,
                    bool playing) {
  // This pointer serves the titles and class ids only; without a unit no submenu is added.
  mixer::CMixerUnit* shown = unit();
  if (!shown) return;
  if (!menu.isEmpty()) menu.addSeparator();
  for (int slot = 0; slot < mixer::kInsertSlots; ++slot) {
    const mixer::CInsertSlot* held = shown->GetInsert(slot);
    const QString title = QString("Insert %1: %2").arg(slot + 1).arg(held ? EffectName(held->ClassId()) : "(none)");
    QMenu* pop = menu.addMenu(title);
    // Copied by value because the slot may be gone by the time the submenu opens.
    const GUID current = held ? held->ClassId() : GUID{};
    // The host's effect list can take long to build: it is read when the pop-up opens.
    QObject::connect(pop, &QMenu::aboutToShow, pop, [pop, &document, unit, slot, current, playing] {
      // aboutToShow comes with every opening, and without this test the entries would be added
      // again.
      if (!pop->isEmpty()) return;
      FillSlotMenu(*pop, document, unit, slot, current, playing);
    });
  }
}

} // namespace mixerui
