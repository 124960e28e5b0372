// A module that tests load twice, from two copies of its file, as the program loads two of its
// components: each copy builds menus, reads and writes settings, opens keys and registers and
// posts to message targets and reports problems through its own link to the platform layer.
#include "platform/crash/CCrashHandler.h"
#include "platform/registry/WinReg.h"
#include "platform/sys/FakeMessageTarget.h"
#include "platform/sys/Menu.h"
#include "platform/sys/MessageTarget.h"

#include <memory>

namespace {

constexpr char kProbeKey[] = "Software\\Zolm\\StateProbe";

std::shared_ptr<sys::FakeMessageTarget>& Target() {
  static std::shared_ptr<sys::FakeMessageTarget> target;
  return target;
}

} // namespace

#define PROBE extern "C" __attribute__((visibility("default")))

/// A popup with the items "Open" (id 7) and "Exit" (id 9).
PROBE sys::HMENU ProbeBuildMenu() {
  const sys::HMENU menu = sys::CreatePopupMenu();
  sys::AppendMenu(menu, sys::MF_STRING, 7, "Open");
  sys::AppendMenu(menu, sys::MF_STRING, 9, "Exit");
  return menu;
}

PROBE int ProbeMenuItemCount(sys::HMENU menu) { return sys::GetMenuItemCount(menu); }
PROBE UINT ProbeMenuItemId(sys::HMENU menu, int position) { return sys::GetMenuItemID(menu, position); }
PROBE BOOL ProbeDestroyMenu(sys::HMENU menu) { return sys::DestroyMenu(menu); }

PROBE LONG ProbeWriteSetting(const char* name, DWORD value) {
  HKEY key = nullptr;
  LONG result = RegCreateKeyEx(HKEY_CURRENT_USER, kProbeKey, 0, nullptr,
                                         REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                                         &key, nullptr);
  if (result != ERROR_SUCCESS) return result;
  result = RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                                   sizeof value);
  RegCloseKey(key);
  return result;
}

PROBE LONG ProbeReadSetting(const char* name, DWORD* value) {
  HKEY key = nullptr;
  LONG result = RegOpenKeyEx(HKEY_CURRENT_USER, kProbeKey, 0, KEY_READ, &key);
  if (result != ERROR_SUCCESS) return result;
  DWORD size = sizeof *value;
  result = RegQueryValueEx(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  return result;
}

PROBE HKEY ProbeOpenKey() {
  HKEY key = nullptr;
  RegOpenKeyEx(HKEY_CURRENT_USER, kProbeKey, 0, KEY_READ, &key);
  return key;
}

PROBE LONG ProbeCloseKey(HKEY key) { return RegCloseKey(key); }

PROBE sys::HWND ProbeRegisterTarget() {
  Target() = std::make_shared<sys::FakeMessageTarget>();
  return sys::RegisterMessageTarget(Target());
}

PROBE int ProbeTargetMessageCount() { return Target() ? static_cast<int>(Target()->Messages().size()) : 0; }
PROBE bool ProbeUnregisterTarget(sys::HWND window) { return sys::UnregisterMessageTarget(window); }
PROBE BOOL ProbePost(sys::HWND window, UINT message) { return sys::PostMessage(window, message, 0, 0); }

/// A problem report without a dump, through the crash handler the process armed.
PROBE bool ProbeReportProblem() { return crash::ReportProblemWithoutDump(); }
