/*
 * Carries remote control assignments between lines of text, a RemoteMapSetup in memory and the
 * compound file. A setup comes from ParseRemoteMapText or, out of a live map, from SetupOf, and
 * goes to WriteRemoteMapFile or, one assignment at a time, through FormatRemoteAssignment. The
 * name table and CRemoteMap::RowOf together decide which parameters a kind takes, in parsing,
 * formatting, listing and writing alike. Parsing checks each line by itself; clashes between
 * entries, such as a repeated port id or an unlisted port, come out only when writing.
 */
#include "plugins/mixer/RemoteMapFile.h"

#include "plugins/mixer/MixerStorage.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/MemoryStream.h"
#include "platform/storage/StorageApi.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>

namespace mixer {

namespace {

// A parameter is identified by flag and send index together: "eff3" is kParamEffSend with index 2,
// and the four EFF names differ only in that index. Parameters that are no sends use index 0.
struct ParamName {
  const char* name;
  DWORD flag;
  DWORD sendIndex;
};

constexpr ParamName kParamNames[] = {
    {"fader", kParamFader, 0},      {"pan", kParamPan, 0},          {"panleft", kParamPanLeft, 0},
    {"panright", kParamPanRight, 0}, {"balance", kParamBalance, 0},  {"mute", kParamMute, 0},
    {"solo", kParamSolo, 0},        {"eff1", kParamEffSend, 0},     {"eff2", kParamEffSend, 1},
    {"eff3", kParamEffSend, 2},     {"eff4", kParamEffSend, 3},     {"aux1", kParamAuxSend, 0},
    {"aux2", kParamAuxSend, 1},     {"aux3", kParamAuxSend, 2},     {"aux4", kParamAuxSend, 3},
};

// This order is also the order of SetupOf's assignments and of RemoteKindWords.
constexpr int kRemoteMapFileKinds[] = {kUnitCh, kUnitEff, kUnitBus, kUnitAux, kUnitMaster};

// The match is exact, letter case included: "ch" is no kind.
int KindOf(const std::string& word) {
  for (int kind : kRemoteMapFileKinds)
    if (word == KindStorageWord(kind)) return kind;
  return -1;
}

// Text that is no number, or one too large for a long, fails like a value out of range. Extraction
// stops at the first character that cannot belong to the number, so "7x" gives 7 and leaves "x" to
// the next read.
bool ReadNumber(std::istringstream& in, long minimum, long maximum, long& value) {
  return static_cast<bool>(in >> value) && value >= minimum && value <= maximum;
}

// Fills `a` step by step, so its content counts only when the result is true. The failing returns
// use the comma operator to set `fault` and yield false in one statement.
bool ParseAssignment(std::istringstream& in, const std::string& kindWord, RemoteAssignment& a,
                     std::string& fault) {
  a.kind = KindOf(kindWord);
  if (a.kind < 0) return fault = "unknown entry \"" + kindWord + "\"", false;
  long unit = 0, port = 0, channel = 0, controller = 0;
  std::string param;
  if (!ReadNumber(in, 0, 127, unit)) return fault = "a unit number 0-127 expected", false;
  if (!(in >> param)) return fault = "a parameter name expected", false;
  const auto named = std::find_if(std::begin(kParamNames), std::end(kParamNames),
                                  [&](const ParamName& p) { return param == p.name; });
  if (named == std::end(kParamNames)) return fault = "unknown parameter \"" + param + "\"", false;
  if (!ReadNumber(in, 0, 0xFFFFFFFFL, port)) return fault = "a port id expected", false;
  if (!ReadNumber(in, 1, 16, channel)) return fault = "a channel 1-16 expected", false;
  if (!ReadNumber(in, 0, 127, controller)) return fault = "a controller 0-127 expected", false;
  a.unit = static_cast<int>(unit);
  a.flag = named->flag;
  a.sendIndex = named->sendIndex;
  a.port = static_cast<DWORD>(port);
  // Text counts channels from 1, the record from 0: "16" is stored as 15. FormatRemoteAssignment
  // adds the 1 back.
  a.channel = static_cast<BYTE>(channel - 1);
  a.controller = static_cast<BYTE>(controller);
  // A name can be in the table and still not exist for this kind; that shows only once kind, flag
  // and send index are all known.
  if (CRemoteMap::RowOf(a.kind, a.flag, a.sendIndex) < 0)
    return fault = kindWord + " units have no parameter \"" + param + "\"", false;
  return true;
}

}  // namespace

// Collects into a local setup and moves it out at the end, so the caller's `setup` keeps its
// content when a line is at fault. The first fault ends the parse, and its line number counts
// blank and comment lines too.
bool ParseRemoteMapText(const std::string& text, RemoteMapSetup& setup, std::string& error) {
  RemoteMapSetup parsed;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    // Without a '#', find gives npos and substr keeps the whole line. A '#' inside a port name
    // cuts the name there.
    line = line.substr(0, line.find('#'));
    std::istringstream in(line);
    std::string word;
    if (!(in >> word)) continue;
    std::string fault;
    if (word == "port") {
      long id = 0;
      std::string name;
      if (!ReadNumber(in, 0, 0xFFFFFFFFL, id)) {
        fault = "a port id expected";
      } else {
        // The name is the rest of the line, inner blanks included. Trimming the end also removes
        // the carriage return of CR LF text.
        std::getline(in >> std::ws, name);
        while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
        if (name.empty()) fault = "a port name expected";
        parsed.ports.push_back({static_cast<DWORD>(id), name});
      }
    } else {
      RemoteAssignment a;
      if (ParseAssignment(in, word, a, fault)) parsed.assignments.push_back(a);
    }
    std::string rest;
    // Catches surplus words after an assignment; a port name has already consumed its whole line.
    if (fault.empty() && in >> rest) fault = "unexpected \"" + rest + "\"";
    if (!fault.empty()) {
      error = "line " + std::to_string(number) + ": " + fault;
      return false;
    }
  }
  setup = std::move(parsed);
  return true;
}

// Units are walked from 0 until a row comes back empty. Items on a port outside `ports` are
// dropped because WriteRemoteMapFile would refuse the whole setup over one of them.
RemoteMapSetup SetupOf(const CRemoteMap& map, const std::vector<MidiPortName>& ports) {
  RemoteMapSetup setup;
  setup.ports = ports;
  auto listed = [&](DWORD port) {
    return std::any_of(ports.begin(), ports.end(), [&](const MidiPortName& p) { return p.id == port; });
  };
  for (int kind : kRemoteMapFileKinds)
    for (int unit = 0; !map.Row(kind, unit).empty(); ++unit)
      for (const CRemoteItem& item : map.Row(kind, unit))
        if (item.enabled && item.flag && listed(item.port))
          setup.assignments.push_back({kind, unit, item.flag, item.sendIndex, item.port, item.channel, item.controller});
  return setup;
}

std::string FormatRemoteAssignment(const RemoteAssignment& a) {
  const auto named = std::find_if(std::begin(kParamNames), std::end(kParamNames), [&](const ParamName& p) {
    return p.flag == a.flag && p.sendIndex == a.sendIndex;
  });
  if (named == std::end(kParamNames) || CRemoteMap::RowOf(a.kind, a.flag, a.sendIndex) < 0) return {};
  return std::string(KindStorageWord(a.kind)) + " " + std::to_string(a.unit) + " " + named->name + " " +
         std::to_string(a.port) + " " + std::to_string(a.channel + 1) + " " + std::to_string(a.controller);
}

std::vector<std::string> RemoteKindWords() {
  std::vector<std::string> words;
  for (int kind : kRemoteMapFileKinds) words.emplace_back(KindStorageWord(kind));
  return words;
}

std::vector<std::string> RemoteParameterNames(int kind) {
  std::vector<std::string> names;
  for (const ParamName& p : kParamNames)
    if (CRemoteMap::RowOf(kind, p.flag, p.sendIndex) >= 0) names.emplace_back(p.name);
  return names;
}

// Works in three stages: check the whole setup, build the compound file in memory, then replace
// the file on disk. A fault in the first two stages returns before `path` is touched.
bool WriteRemoteMapFile(const std::string& path, const RemoteMapSetup& setup, std::string& error) {
  std::set<DWORD> portIds;
  for (const MidiPortName& port : setup.ports)
    if (!portIds.insert(port.id).second) return error = "port id " + std::to_string(port.id) + " is listed twice", false;
  // Each unit's row: stream number -> assignment.
  std::map<std::pair<int, int>, std::map<int, const RemoteAssignment*>> rows;
  // The rows hold pointers into setup.assignments, which must stay unchanged until the streams are
  // written.
  for (const RemoteAssignment& a : setup.assignments) {
    const int r = CRemoteMap::RowOf(a.kind, a.flag, a.sendIndex);
    const std::string unit = std::string(KindStorageWord(a.kind)) + std::to_string(a.unit);
    if (r < 0 || a.unit < 0 || a.channel > 15 || a.controller > 127)
      return error = "an assignment of " + unit + " that the mixer cannot take", false;
    if (!portIds.count(a.port)) return error = unit + " names port id " + std::to_string(a.port) + ", which is not listed", false;
    // The key is the row number from RowOf, so emplace refuses a second assignment of the same
    // parameter even when port or controller differ.
    if (!rows[{a.kind, a.unit}].emplace(r, &a).second) return error = unit + " has one parameter assigned twice", false;
  }

  com::ComPtr<IStream> memory;
  com::ComPtr<IStorage> root;
  if (FAILED(storage::CreateMemoryStream(memory.Put())) ||
      FAILED(storage::StgCreateDocfileOnStream(memory.Get(), kCreateMode, root.Put())))
    return error = "out of memory", false;
  bool ok = true;
  {
    // The enclosing block releases the child storages before the root is committed and turned into
    // bytes.
    com::ComPtr<IStorage> latest = CreateChildStorage(root.Get(), "LATEST");
    com::ComPtr<IStorage> devices = latest ? CreateChildStorage(latest.Get(), "DEVICE") : nullptr;
    ok = latest && devices;
    for (std::size_t n = 0; ok && n < setup.ports.size(); ++n) {
      const MidiPortName& port = setup.ports[n];
      // Streams are named by list position ("0", "1", ...), while the id assignments refer to is
      // stored inside, so ids need not be consecutive.
      com::ComPtr<IStream> entry = CreateChildStream(devices.Get(), std::to_string(n));
      ok = entry && SUCCEEDED(StoreArchive(entry.Get(), [&](CArchive& ar) { ar << port.id << port.name; }));
    }
    for (const auto& [unit, items] : rows) {
      if (!ok) break;
      // The storage name is kind word and unit without a separator: CH unit 0 becomes "CH0".
      com::ComPtr<IStorage> row =
          CreateChildStorage(latest.Get(), std::string(KindStorageWord(unit.first)) + std::to_string(unit.second));
      ok = static_cast<bool>(row);
      for (const auto& item : items) {
        if (!ok) break;
        com::ComPtr<IStream> stream = CreateChildStream(row.Get(), std::to_string(item.first));
        const DWORD enabled = 1;
        const auto& a = item.second;
        // The order port, enabled, channel, controller is the stream's format, two DWORDs and then
        // two BYTEs; changing an order or a type changes the file.
        ok = stream && SUCCEEDED(StoreArchive(stream.Get(), [&](CArchive& ar) {
               ar << a->port << enabled << a->channel << a->controller;
             }));
      }
    }
  }
  std::vector<std::uint8_t> bytes;
  if (!ok || FAILED(root->Commit(0)) || FAILED(storage::SaveStorageToBytes(root.Get(), bytes)))
    return error = "the assignments cannot be stored", false;
  if (FAILED(storage::ReplaceFileContent(path, bytes))) return error = "\"" + path + "\" cannot be written", false;
  return true;
}

}  // namespace mixer
