#pragma once
// The reporter's entries in the current user's classes ("Software\Classes"): its application
// id, its two page-proxy classes with their ProgIDs (LocalServer32 naming the program) and
// its type library. Each of the three parts is written or removed in a registry transaction
// of its own; a part that fails does not stop the others. [UI thread, at start-up]

#include "platform/com/Guid.h"

#include <string>

namespace courier {

inline constexpr CLSID kClsidErrorReporterProxy = com::GuidLiteral("{E0DD57A4-6569-4395-8EC8-115F7DD2D0A8}");
inline constexpr CLSID kClsidContentInstallerProxy = com::GuidLiteral("{A6895882-6B8D-459D-95EA-7FA26E6C798C}");

/// Writes the entries, LocalServer32 naming `programPath`. True when every part was written.
bool RegisterCourierServer(const std::string& programPath);

/// Removes the entries (keys already gone are fine). True when every part was removed.
bool UnregisterCourierServer();

} // namespace courier
