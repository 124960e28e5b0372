#include "plugins/mixer/ui/window/InsertMenu.h"

#include "plugins/mixer/CMixerUnit.h"
#include "plugins/mixer/CNerbMixerDocument.h"

#include <QActionGroup>
#include <QMenu>

namespace mixerui {

namespace {

QString EffectName(const GUID& classId) { return QString::fromStdString(mixer::EffectClassName(classId)); }

} // namespace

void AddInsertMenus(QMenu& menu, mixer::CNerbMixerDocument& document, const std::function<mixer::CMixerUnit*()>& unit,
                    bool playing) {
  mixer::CMixerUnit* shown = unit();
  if (!shown) return;
  const DWORD effects = document.Session().GetEffectCount();
  if (!menu.isEmpty()) menu.addSeparator();
  for (int slot = 0; slot < mixer::kInsertSlots; ++slot) {
    const mixer::CInsertSlot* held = shown->GetInsert(slot);
    const QString title = QString("Insert %1: %2").arg(slot + 1).arg(held ? EffectName(held->ClassId()) : "(none)");
    QMenu* pop = menu.addMenu(title);
    auto* choices = new QActionGroup(pop);
    auto choose = [&document, unit, slot](int effectIndex) {
      if (mixer::CMixerUnit* target = unit(); target && !document.SetUnitInsert(*target, slot, effectIndex))
        document.Session().ShowMessage("The effect could not be inserted.");
    };
    QAction* none = pop->addAction("(none)");
    none->setCheckable(true);
    none->setChecked(!held);
    none->setEnabled(!playing);
    choices->addAction(none);
    QObject::connect(none, &QAction::triggered, pop, [choose] { choose(-1); });
    for (DWORD i = 0; i < effects; ++i) {
      const GUID classId = document.Session().GetEffectInfo(i, nullptr);
      if (classId == GUID{}) continue;
      QAction* effect = pop->addAction(EffectName(classId));
      effect->setCheckable(true);
      effect->setChecked(held && held->ClassId() == classId);
      effect->setEnabled(!playing);
      choices->addAction(effect);
      QObject::connect(effect, &QAction::triggered, pop, [choose, i] { choose(static_cast<int>(i)); });
    }
    pop->addSeparator();
    QAction* edit = pop->addAction("&Edit...");
    edit->setEnabled(held != nullptr);
    QObject::connect(edit, &QAction::triggered, pop, [unit, slot] {
      if (mixer::CMixerUnit* target = unit())
        if (mixer::CInsertSlot* open = target->GetInsert(slot)) open->ShowEditor();
    });
  }
}

} // namespace mixerui
