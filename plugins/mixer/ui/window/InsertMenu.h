#pragma once
// The insert slots in the mixer window's context menu: one pop-up per slot of the unit that
// plays the strip's part, titled with the slot's effect, offering "(none)" and the host's
// insert effects (the slot's own checked) and "Edit..." for the effect's editor window. The
// host's effect list is read only when a slot's pop-up opens. [UI thread]

#include <functional>

class QMenu;

namespace mixer {
class CMixerUnit;
class CNerbMixerDocument;
}

namespace mixerui {

/// Adds the slots' pop-ups to `menu`. `unit` finds the unit when an item runs (the menu's
/// loop may outlive the unit it was built for); while `playing` the effects cannot be
/// changed, only edited.
void AddInsertMenus(QMenu& menu, mixer::CNerbMixerDocument& document, const std::function<mixer::CMixerUnit*()>& unit,
                    bool playing);

} // namespace mixerui
