#pragma once
// Paths of the running program and of loaded modules.

#include <string>
#include <string_view>

namespace sys {

/// Absolute path of the running program (/proc/self/exe); empty when it cannot be read.
/// [any thread]
std::string ProgramPath();

/// Absolute, resolved path of the program or shared module that holds `address` (a function
/// or object of that module); the program's path for addresses in the program itself. Empty
/// when no loaded module holds the address. [any thread]
std::string ModulePathOf(const void* address);

/// Keeps the shared module that holds `address` loaded until the process ends, whatever
/// unloads it before: for a module whose objects an owner of the whole process (the
/// application's event queue, the browser engine's profile) destroys only at exit. Nothing
/// for an address in the program itself. [any thread]
void KeepModuleLoaded(const void* address);

/// The folder part of `path`, without a trailing '/' ("/" for a file at the root, empty for
/// a bare file name). [any thread]
std::string FolderOf(std::string_view path);

} // namespace sys
