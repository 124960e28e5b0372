/*
 * Stores the probe results of bundle folders as tab-separated text, reads them back, and computes
 * the stamps that tell whether a bundle has changed. Writing replaces tabs and line breaks in text
 * fields, so the reader can split each line at its tabs and check the number of fields. Reading is
 * all or nothing: one line that does not fit yields an empty map.
 */
#include "mixengine/lv2/Lv2CatalogCache.h"

#include "platform/registry/FileIo.h"
#include "platform/registry/Home.h"

#include <sys/stat.h>

#include <charconv>
#include <filesystem>
#include <sstream>

namespace lv2bridge {
namespace {

constexpr const char* kHeader = "zolm-lv2-catalog 1";

// Keeps empty fields: a line with four tabs always gives five, so a plug-in line with an empty
// name still has the expected count.
std::vector<std::string> FieldsOf(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t at = 0;
  for (std::size_t tab; (tab = line.find('\t', at)) != std::string::npos; at = tab + 1)
    fields.push_back(line.substr(at, tab - at));
  fields.push_back(line.substr(at));
  return fields;
}

template <typename Number>
bool ParseNumber(const std::string& text, Number* value) {
  // The check of the end pointer refuses trailing characters: "2x" parses as 2 but stops before
  // the x.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
  return error == std::errc() && end == text.data() + text.size();
}

// A field of a line: tabs and line breaks become spaces.
std::string Field(std::string text) {
  for (char& c : text)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return text;
}

void AddStat(const std::string& path, BundleStamp* stamp) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return;
  if (S_ISREG(st.st_mode)) stamp->size += static_cast<std::uint64_t>(st.st_size);
  // 2 s and 5 ns become 2000000005.
  const std::int64_t modified = std::int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
  stamp->modified = std::max(stamp->modified, modified);
}

} // namespace

BundleStamp StampOfBundle(const std::string& folder) {
  BundleStamp stamp;
  AddStat(folder, &stamp);
  std::error_code error;
  // Visits the folder's direct entries only; a subfolder adds its own modification time, not its
  // files.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    AddStat(it->path().string(), &stamp);
  return stamp;
}

std::string CatalogCachePath() { return registry::ZolmHome() + "/lv2catalog.txt"; }

BundleRecords ReadCatalogCache(const std::string& file) {
  std::string bytes;
  registry::FileIdentity identity;
  if (!registry::ReadWholeFile(file, &bytes, &identity)) return {};
  std::istringstream lines(bytes);
  std::string line;
  if (!std::getline(lines, line) || line != kHeader) return {};
  BundleRecords records;
  // Stays valid while records are added, since a std::map never moves its elements. Null until the
  // first bundle line, so a plug-in line before it is refused.
  BundleRecord* bundle = nullptr;
  while (std::getline(lines, line)) {
    const std::vector<std::string> f = FieldsOf(line);
    if (f.size() == 4 && f[0] == "bundle") {
      BundleRecord& record = records[f[1]];
      if (!ParseNumber(f[2], &record.stamp.size) || !ParseNumber(f[3], &record.stamp.modified)) return {};
      bundle = &record;
    } else if (f.size() == 5 && f[0] == "plugin" && bundle) {
      Lv2PluginInfo info;
      info.uri = f[1];
      info.name = f[4];
      // Not stored in the file, as the URI alone determines it.
      info.clsid = ClassIdForUri(info.uri);
      if (!ParseNumber(f[2], &info.inputs) || !ParseNumber(f[3], &info.channels)) return {};
      bundle->plugins.push_back(std::move(info));
    } else {
      return {};
    }
  }
  return records;
}

bool WriteCatalogCache(const std::string& file, const BundleRecords& records) {
  std::string text = std::string(kHeader) + "\n";
  for (const auto& [folder, record] : records) {
    text += "bundle\t" + Field(folder) + "\t" + std::to_string(record.stamp.size) + "\t" +
            std::to_string(record.stamp.modified) + "\n";
    for (const Lv2PluginInfo& info : record.plugins)
      text += "plugin\t" + Field(info.uri) + "\t" + std::to_string(info.inputs) + "\t" +
              std::to_string(info.channels) + "\t" + Field(info.name) + "\n";
  }
  return static_cast<bool>(registry::ReplaceFile(file, text));
}

} // namespace lv2bridge
