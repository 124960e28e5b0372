#include "content/web/WebClient.h"

#include "platform/sys/LanguageId.h"
#include "shared/version/ModuleVersion.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <cctype>
#include <mutex>

namespace web {

namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

std::mutex g_checkLock;
std::function<bool()> g_onlineCheck;

bool AnyInterfaceUp() {
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) {
    return false;
  }
  bool up = false;
  for (const ifaddrs* entry = interfaces; entry != nullptr && !up; entry = entry->ifa_next) {
    const unsigned flags = entry->ifa_flags;
    up = entry->ifa_addr != nullptr && (flags & IFF_UP) && (flags & IFF_RUNNING) &&
         !(flags & IFF_LOOPBACK);
  }
  freeifaddrs(interfaces);
  return up;
}

} // namespace

std::string BuildUserAgent() { return "Zolm/" + shared::GetModuleVersionString() + "/0"; }

std::string AcceptLanguageOfLocale(std::string_view localeName) {
  const std::string_view base = localeName.substr(0, localeName.find_first_of(".@"));
  if (base.empty() || base == "C" || base == "POSIX") {
    return {};
  }
  const auto underscore = base.find('_');
  const std::string language = Lower(base.substr(0, underscore));
  const std::string country =
      underscore == std::string_view::npos ? std::string() : Lower(base.substr(underscore + 1));
  return country.empty() ? language : language + "-" + country + ", " + language;
}

std::string UserAcceptLanguage() { return AcceptLanguageOfLocale(sys::UserLocaleName()); }

bool IsInternetOnline() {
  std::function<bool()> check;
  {
    std::lock_guard lock(g_checkLock);
    check = g_onlineCheck;
  }
  return check ? check() : AnyInterfaceUp();
}

void SetInternetOnlineCheck(std::function<bool()> check) {
  std::lock_guard lock(g_checkLock);
  g_onlineCheck = std::move(check);
}

} // namespace web
