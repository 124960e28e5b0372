/*
 * Builds each registration part as plain data, a list of values and a list of keys, and then
 * either writes the values or deletes the keys. AppIdPart and ClassPart are the builders; Apply
 * and Remove each take one part through one transaction and reach Commit only when every step in
 * it succeeded. RegisterCourierServer and UnregisterCourierServer walk the same three parts in
 * opposite orders, so the application id is written last and removed first.
 */
#include "reporter/courier/CourierRegistration.h"

#include "platform/registry/Transaction.h"
#include "platform/registry/WinReg.h"

#include <initializer_list>
#include <vector>

namespace courier {
namespace {

constexpr char kClasses[] = "Software\\Classes\\";
constexpr char kAppId[] = "{5BEE667B-DBAE-4F4A-B9B8-C49F8085606F}";
constexpr char kTypeLib[] = "{F2B8737E-374A-44E2-8ACB-9EC3BC8F155B}";
// Apply puts the program's path in place of a value's data only when the data is exactly this
// text; a longer text that contains it is written unchanged.
constexpr char kProgramMarker[] = "%MODULE%";

/// One value of a registration part; "%MODULE%" in `data` stands for the program's path.
struct Value {
  std::string key;   ///< below "Software\Classes"
  std::string name;  ///< "" for the default value
  std::string data;
};

/// One part: its values and the keys removed again when unregistering.
struct Part {
  std::vector<Value> values;
  // RegDeleteTree takes subkeys along, so only the topmost keys are listed. A value added below a
  // new top key needs that key here too, or unregistering leaves it behind.
  std::vector<std::string> keys;
};

struct ProxyClass {
  const char* clsid;
  const char* name;
  const char* progId;
  const char* independentProgId;
  bool withTypeLib;  ///< CurVer, Programmable and TypeLib entries
};

Part AppIdPart() {
  return {{{std::string("AppID\\") + kAppId, "", "zolm_courier"},
           {"AppID\\zolm_courier", "AppID", kAppId}},
          {std::string("AppID\\") + kAppId, "AppID\\zolm_courier"}};
}

Part ClassPart(const ProxyClass& proxy) {
  const std::string key = std::string("CLSID\\") + proxy.clsid;
  const std::string description = std::string(proxy.name) + " Class";
  Part part;
  part.values = {{key, "", description},
                 {key, "AppID", kAppId},
                 {key + "\\LocalServer32", "", kProgramMarker},
                 {key + "\\ProgID", "", proxy.progId},
                 {key + "\\VersionIndependentProgID", "", proxy.independentProgId},
                 {proxy.progId, "", description},
                 {std::string(proxy.progId) + "\\CLSID", "", proxy.clsid},
                 {proxy.independentProgId, "", description},
                 {std::string(proxy.independentProgId) + "\\CLSID", "", proxy.clsid}};
  if (proxy.withTypeLib) {
    part.values.push_back({key + "\\Programmable", "", ""});
    part.values.push_back({key + "\\TypeLib", "", kTypeLib});
    part.values.push_back({std::string(proxy.independentProgId) + "\\CurVer", "", proxy.progId});
    // The type library comes with the class that declares it.
    const std::string lib = std::string("TypeLib\\") + kTypeLib;
    part.values.push_back({lib + "\\1.0", "", "zolm_courier 1.0 Type Library"});
    part.values.push_back({lib + "\\1.0\\0\\linux", "", kProgramMarker});
    part.values.push_back({lib + "\\1.0\\FLAGS", "", "0"});
    part.keys.push_back(lib);
  }
  part.keys.insert(part.keys.end(), {key, proxy.progId, proxy.independentProgId});
  return part;
}

// The clsid text must stay equal to kClsidContentInstallerProxy in the header, as that of
// kErrorReporter must to kClsidErrorReporterProxy; nothing here checks the two spellings against
// each other.
const ProxyClass kContentInstaller{"{A6895882-6B8D-459D-95EA-7FA26E6C798C}", "content_installer_proxy",
                                   "zolm_courier.content_installer_proxy.1",
                                   "zolm_courier.content_installer_proxy", true};
const ProxyClass kErrorReporter{"{E0DD57A4-6569-4395-8EC8-115F7DD2D0A8}", "error_reporter_proxy",
                                "Zolm_courier.error_reporter_proxy.1", "Zolm_courier.error_reporter_proxy",
                                false};

bool Apply(const Part& part, const std::string& programPath) {
  registry::Transaction transaction;
  for (const Value& value : part.values) {
    HKEY key = nullptr;
    if (RegCreateKeyEx(HKEY_CURRENT_USER, (kClasses + value.key).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                       nullptr) != ERROR_SUCCESS)
      return false;
    const std::string data = value.data == kProgramMarker ? programPath : value.data;
    // REG_SZ data is counted with its terminating zero, hence size() + 1: the type library's flags
    // "0" go in as 2 bytes.
    const LONG result = RegSetValueEx(key, value.name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                                      static_cast<DWORD>(data.size() + 1));
    RegCloseKey(key);
    if (result != ERROR_SUCCESS) return false;
  }
  return transaction.Commit() == ERROR_SUCCESS;
}

bool Remove(const Part& part) {
  registry::Transaction transaction;
  for (const std::string& key : part.keys) {
    const LONG result = RegDeleteTree(HKEY_CURRENT_USER, (kClasses + key).c_str());
    // A missing key counts as removed, so unregistering twice, or after a registration that wrote
    // only some parts, can still return true.
    if (result != ERROR_SUCCESS && result != ERROR_FILE_NOT_FOUND) return false;
  }
  return transaction.Commit() == ERROR_SUCCESS;
}

} // namespace

bool RegisterCourierServer(const std::string& programPath) {
  bool all = true;
  // Apply stands to the left of && so that it runs even after a part has failed; the other way
  // round, the first failure would skip the rest.
  for (const Part& part : {ClassPart(kErrorReporter), ClassPart(kContentInstaller), AppIdPart()})
    all = Apply(part, programPath) && all;
  return all;
}

bool UnregisterCourierServer() {
  bool all = true;
  for (const Part& part : {AppIdPart(), ClassPart(kContentInstaller), ClassPart(kErrorReporter)})
    all = Remove(part) && all;
  return all;
}

} // namespace courier
