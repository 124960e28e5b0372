/*
 * Remembers probe results between runs so that unchanged modules need no new probe. The
 * constructor reads the file into a map, Find and Put work on that map alone, and Save writes it
 * all back. Nothing is written on destruction, so results put after the last Save are lost.
 * Callers take a module's StampOf first and pass it to Find or Put.
 */
#include "plugins/synthhost/VstScanCache.h"

#include "platform/registry/Home.h"
#include "platform/storage/AtomicFile.h"

#include <charconv>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace synthhost {

namespace {

constexpr char kCacheFileName[] = "vstmodules";

// AnswerOf reads these letters back. The default stands for kFailed, as Put never lets kNoProbe
// into the map.
char AnswerLetter(VstProbeResult result) {
  switch (result) {
    case VstProbeResult::kInstrument: return 'i';
    case VstProbeResult::kNotInstrument: return 'n';
    default: return 'x';
  }
}

std::optional<VstProbeResult> AnswerOf(std::string_view letter) {
  if (letter == "i") return VstProbeResult::kInstrument;
  if (letter == "n") return VstProbeResult::kNotInstrument;
  if (letter == "x") return VstProbeResult::kFailed;
  return std::nullopt;
}

// The number must fill the whole field: "12a", " 12", an empty field and a value too large for the
// type are all refused.
template <typename Number>
bool ParseNumber(std::string_view text, Number& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

} // namespace

std::optional<VstModuleStamp> StampOf(const std::string& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) return std::nullopt;
  const auto modified = std::filesystem::last_write_time(path, error);
  if (error) return std::nullopt;
  // The count may be negative, depending on the file clock's epoch. That does no harm, because
  // stamps are only compared for equality.
  return VstModuleStamp{size, static_cast<std::int64_t>(
                                  std::chrono::duration_cast<std::chrono::nanoseconds>(modified.time_since_epoch()).count())};
}

VstScanCache::VstScanCache(std::string file) : m_file(std::move(file)) {
  std::ifstream in(m_file);
  for (std::string line; std::getline(in, line);) {
    const std::string_view text(line);
    // For "i\t10\t20\t/a.so" the tabs are at 1, 4 and 7 and the path starts at 8. After a failed
    // find, npos + 1 wraps to 0 and the next search starts over; testing all three positions below
    // catches that.
    const std::size_t a = text.find('\t'), b = text.find('\t', a + 1), c = text.find('\t', b + 1);
    if (a == std::string_view::npos || b == std::string_view::npos || c == std::string_view::npos) continue;
    const std::optional<VstProbeResult> result = AnswerOf(text.substr(0, a));
    Record record{{}, VstProbeResult::kFailed};
    if (!result || !ParseNumber(text.substr(a + 1, b - a - 1), record.stamp.size) ||
        !ParseNumber(text.substr(b + 1, c - b - 1), record.stamp.modified) || c + 1 >= text.size())
      continue;
    record.result = *result;
    // When a path occurs twice, the later line wins. Reading does not set m_changed, so an
    // untouched cache is not rewritten.
    m_records[std::string(text.substr(c + 1))] = record;
  }
}

std::optional<VstProbeResult> VstScanCache::Find(const std::string& path, const VstModuleStamp& stamp) const {
  const auto found = m_records.find(path);
  // Any difference counts, an older modification time included. The outdated record stays until
  // Put replaces it.
  if (found == m_records.end() || !(found->second.stamp == stamp)) return std::nullopt;
  return found->second.result;
}

void VstScanCache::Put(const std::string& path, const VstModuleStamp& stamp, VstProbeResult result) {
  // A path the file's lines cannot hold is probed at every scan instead.
  if (result == VstProbeResult::kNoProbe || path.find_first_of("\t\n") != std::string::npos) return;
  m_records[path] = Record{stamp, result};
  m_changed = true;
}

bool VstScanCache::Save() {
  if (!m_changed) return true;
  std::ostringstream text;
  for (const auto& [path, record] : m_records)
    text << AnswerLetter(record.result) << '\t' << record.stamp.size << '\t' << record.stamp.modified << '\t' << path
         << '\n';
  const std::string bytes = text.str();
  std::error_code error;
  // The error is not examined: if the folder is missing after this, the write below fails and
  // reports it.
  std::filesystem::create_directories(std::filesystem::path(m_file).parent_path(), error);
  if (FAILED(storage::ReplaceFileContent(
          m_file, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()))))
    return false;
  // Reset only after a successful write, so a failed Save can be tried again.
  m_changed = false;
  return true;
}

std::string VstScanCache::DefaultFile() { return registry::ZolmHome() + "/" + kCacheFileName; }

} // namespace synthhost
