#pragma once
// The program actions that menus, buttons, menu files and content pages name by a word, and
// the lookup by which a name finds its action (without regard to case, in table order).

#include <optional>
#include <string_view>

namespace pages {

enum class ProgramAction {
  Load, Save, MidiSetup, AudioSetup, MetronomeSetup, LoadNavigator, InstallPackage,
  UninstallPackage, UpdateCML, PrintPackage, PrintPage, PrintSetup, PrintPreview, About, Exit,
  DeleteUserMidi, DeleteUserAudio, Help, LoadMidi, ZolmCourier, ToggleAdvancedControls,
  ToggleNavigator,
};

/// The action's name as menus write it.
std::string_view ProgramActionName(ProgramAction action);

/// The first action whose name equals `name` without regard to case; none for an empty or
/// unknown name.
std::optional<ProgramAction> FindProgramAction(std::string_view name);

/// Whether `name` names one of the print actions (PrintPreview, PrintPage, PrintPackage).
bool IsPrintAction(std::string_view name);

} // namespace pages
