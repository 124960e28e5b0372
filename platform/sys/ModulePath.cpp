/*
 * Asks the dynamic linker, through dladdr1, for the link map of the module that holds an address,
 * then turns the map's name into a path or pins that module in memory. An empty name stands for
 * the program itself.
 */
#include "platform/sys/ModulePath.h"

#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

namespace sys {

std::string ProgramPath() {
  char path[PATH_MAX];
  // readlink writes no terminating NUL, so the string is built from the returned length.
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
}

std::string ModulePathOf(const void* address) {
  Dl_info info{};
  link_map* map = nullptr;
  if (dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0 ||
      map == nullptr) {
    return {};
  }
  // The program's own link map has an empty name.
  if (map->l_name == nullptr || map->l_name[0] == '\0') {
    return ProgramPath();
  }
  char resolved[PATH_MAX];
  // When realpath fails, the linker's own name is returned unresolved.
  return realpath(map->l_name, resolved) ? std::string(resolved) : std::string(map->l_name);
}

void KeepModuleLoaded(const void* address) {
  Dl_info info{};
  link_map* map = nullptr;
  if (dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0 || map == nullptr ||
      map->l_name == nullptr || map->l_name[0] == '\0') {
    return;
  }
  // The handle is kept on purpose: with RTLD_NODELETE the module is never unmapped.
  dlopen(map->l_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

std::string FolderOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) {
    return {};
  }
  // The root keeps its slash: "/a" gives "/", while "/a/b" gives "/a".
  return slash == 0 ? std::string("/") : std::string(path.substr(0, slash));
}

} // namespace sys
