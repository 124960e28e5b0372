#include "content/pages/ProgramActions.h"

#include "content/pages/TextCompare.h"

#include <array>

namespace pages {

namespace {

constexpr std::array<std::string_view, 22> kNames = {
    "Load", "Save", "MidiSetup", "AudioSetup", "MetronomeSetup", "LoadNavigator",
    "InstallPackage", "UninstallPackage", "UpdateCML", "PrintPackage", "PrintPage", "PrintSetup",
    "PrintPreview", "About", "Exit", "DeleteUserMidi", "DeleteUserAudio", "Help", "LoadMidi",
    "ZolmCourier", "ToggleAdvancedControls", "ToggleNavigator",
};

} // namespace

std::string_view ProgramActionName(ProgramAction action) { return kNames[static_cast<std::size_t>(action)]; }

std::optional<ProgramAction> FindProgramAction(std::string_view name) {
  for (std::size_t row = 0; row < kNames.size(); ++row)
    if (EqualsIgnoringCase(kNames[row], name)) return static_cast<ProgramAction>(row);
  return std::nullopt;
}

bool IsPrintAction(std::string_view name) {
  const auto action = FindProgramAction(name);
  return action == ProgramAction::PrintPreview || action == ProgramAction::PrintPage ||
         action == ProgramAction::PrintPackage;
}

} // namespace pages
