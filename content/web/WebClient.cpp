/*
 * Builds the header texts for web requests and decides whether the machine is online. The online
 * answer comes from an installed check if there is one, otherwise from the kernel's two routing
 * tables, which are read afresh, split into fields and searched for a usable default route. The
 * installed check is shared by all threads and guarded by a mutex.
 */
#include "content/web/WebClient.h"

#include "platform/sys/LanguageId.h"
#include "shared/version/ModuleVersion.h"

#include <cctype>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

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

constexpr unsigned kRouteUp = 0x1;
constexpr unsigned kRouteReject = 0x200;

/// The whitespace-separated fields of each line of `table`.
std::vector<std::vector<std::string>> TableRows(std::string_view table) {
  // Header lines are kept as rows too; HasDefaultRoute passes over them because their fields do
  // not match.
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines{std::string(table)};
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::vector<std::string>& row = rows.emplace_back();
    for (std::string field; fields >> field;) row.push_back(field);
  }
  return rows;
}

// Text that is not hexadecimal or is too large makes stoul throw and gives 0. That leaves kRouteUp
// clear, so a garbled row is no way out.
unsigned HexFlags(const std::string& text) {
  try {
    return static_cast<unsigned>(std::stoul(text, nullptr, 16));
  } catch (const std::exception&) {
    return 0;
  }
}

bool IsWayOut(const std::string& device, const std::string& flags) {
  const unsigned bits = HexFlags(flags);
  return device != "lo" && (bits & kRouteUp) && !(bits & kRouteReject);
}

// A file that cannot be opened yields an empty text, which HasDefaultRoute answers with false.
std::string ReadTable(const char* path) {
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

} // namespace

std::string BuildUserAgent() { return "Zolm/" + shared::GetModuleVersionString() + "/0"; }

std::string AcceptLanguageOfLocale(std::string_view localeName) {
  // Cuts off the encoding or modifier: "de_AT@euro" becomes "de_AT", then "de" and "at", and the
  // result is "de-at, de".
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

// The size tests come first because rows may be short. For IPv4 the mask must be zero as well,
// since a route to half the address space can also have destination 0.
bool HasDefaultRoute(std::string_view ipv4Routes, std::string_view ipv6Routes) {
  // Iface Destination Gateway Flags RefCnt Use Metric Mask ...
  for (const auto& row : TableRows(ipv4Routes))
    if (row.size() >= 8 && row[1] == "00000000" && row[7] == "00000000" && IsWayOut(row[0], row[3])) return true;
  // Destination PrefixLength Source SourcePrefix NextHop Metric RefCnt Use Flags Device
  const std::string anywhere(32, '0');
  for (const auto& row : TableRows(ipv6Routes))
    if (row.size() >= 10 && row[0] == anywhere && row[1] == "00" && IsWayOut(row[9], row[8])) return true;
  return false;
}

bool IsInternetOnline() {
  // The check is copied under the lock and called after its release. Called under the lock, a
  // check that itself used SetInternetOnlineCheck would lock the same non-recursive mutex twice.
  std::function<bool()> check;
  {
    std::lock_guard lock(g_checkLock);
    check = g_onlineCheck;
  }
  return check ? check() : HasDefaultRoute(ReadTable("/proc/net/route"), ReadTable("/proc/net/ipv6_route"));
}

void SetInternetOnlineCheck(std::function<bool()> check) {
  std::lock_guard lock(g_checkLock);
  g_onlineCheck = std::move(check);
}

} // namespace web
