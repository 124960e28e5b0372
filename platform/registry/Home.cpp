#include "platform/registry/Home.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace registry {
namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

}  // namespace

std::string ZolmHome() {
  std::string home = Env("ZOLM_HOME");
  if (!home.empty()) {
    return home;
  }
  std::string config = Env("XDG_CONFIG_HOME");
  if (!config.empty()) {
    return config + "/zolm";
  }
  std::string user = Env("HOME");
  if (user.empty()) {
    const passwd* entry = ::getpwuid(::getuid());
    user = entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "/tmp";
  }
  return user + "/.config/zolm";
}

}  // namespace registry
