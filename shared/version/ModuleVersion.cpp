/*
 * Joins the four version macros with dots, so the text always has four parts.
 */
#include "shared/version/ModuleVersion.h"

namespace shared {

std::string GetModuleVersionString() {
  return std::to_string(ZOLM_VERSION_MAJOR) + "." + std::to_string(ZOLM_VERSION_MINOR) + "." +
         std::to_string(ZOLM_VERSION_PATCH) + "." + std::to_string(ZOLM_VERSION_TWEAK);
}

} // namespace shared
