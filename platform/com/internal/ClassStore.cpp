/*
 * Looks up class registrations under HKEY_CLASSES_ROOT, building each key path from a class id or
 * a ProgID. Nothing is kept here between calls, so each call asks the registry again.
 */
#include "platform/com/internal/ClassStore.h"

#include "platform/registry/Registry.h"

namespace com::internal {

namespace {

std::optional<std::string> ClassValue(REFCLSID clsid, std::string_view subKey) {
  std::string path = "CLSID\\" + GuidToString(clsid);
  if (!subKey.empty()) path.append("\\").append(subKey);
  std::optional<std::string> value = registry::ReadString(HKEY_CLASSES_ROOT, path, "");
  // An empty value counts as missing, so callers need to test only the optional, not the string
  // too.
  if (value && value->empty()) return std::nullopt;
  return value;
}

} // namespace

std::optional<std::string> InprocServerPath(REFCLSID clsid) {
  return ClassValue(clsid, "InprocServer32");
}

std::optional<CLSID> ClassOfProgId(std::string_view progId) {
  if (progId.empty() || progId.find('\\') != std::string_view::npos) return std::nullopt;
  const std::optional<std::string> text =
      registry::ReadString(HKEY_CLASSES_ROOT, std::string(progId) + "\\CLSID", "");
  if (!text) return std::nullopt;
  return ParseGuid(*text);
}

std::optional<std::string> ProgIdOfClass(REFCLSID clsid) { return ClassValue(clsid, "ProgID"); }

} // namespace com::internal
