/*
 * Reads the machine's description from the kernel's text files and a few system calls, afresh for
 * each value, and renders it as one item. Small readers turn each source into a map or a string,
 * the static methods build the report texts from them, and Render picks a method by letter. A
 * source that cannot be read gives empty texts or zero figures instead of an error.
 */
#include "reporter/probe/CSystemInfo.h"

#include <cstdint>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <sys/utsname.h>

namespace probe {
namespace {

std::string Trimmed(std::string text) {
  // Names in /proc/cpuinfo are padded with tabs before the colon, so both ends are trimmed; a text
  // of blanks only becomes empty.
  const std::size_t first = text.find_first_not_of(" \t");
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

/// The values of "name : value" lines of the first processor in /proc/cpuinfo, and the
/// number of processors listed.
struct CpuInfo {
  std::map<std::string, std::string> first;
  int processors = 0;
};

CpuInfo ReadCpuInfo() {
  CpuInfo info;
  std::ifstream in("/proc/cpuinfo");
  for (std::string line; std::getline(in, line);) {
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    const std::string name = Trimmed(line.substr(0, colon));
    if (name == "processor") ++info.processors;
    // A "processor" line starts each block and is counted before this test, so from the second
    // block on nothing is stored. try_emplace keeps the first value of a repeated name.
    if (info.processors <= 1) info.first.try_emplace(name, Trimmed(line.substr(colon + 1)));
  }
  return info;
}

/// /proc/meminfo in bytes by name.
std::map<std::string, double> ReadMemInfo() {
  std::map<std::string, double> values;
  std::ifstream in("/proc/meminfo");
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string name;
    double kilobytes = 0;
    // A line needs a name ending in a colon and a number; others are skipped. "SwapTotal: 2048 kB"
    // is stored as 2097152 under "SwapTotal".
    if (fields >> name >> kilobytes && name.ends_with(':')) values[name.substr(0, name.size() - 1)] = kilobytes * 1024;
  }
  return values;
}

std::string OsReleaseName() {
  std::ifstream in("/etc/os-release");
  for (std::string line; std::getline(in, line);) {
    if (!line.starts_with("PRETTY_NAME=")) continue;
    // 12 is the length of "PRETTY_NAME=".
    std::string value = line.substr(12);
    // The size check keeps a lone quote from being taken for a pair.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')) value = value.substr(1, value.size() - 2);
    return value;
  }
  return {};
}

/// Whether the kernel marks the block device (or the disk a partition belongs to) removable.
bool IsRemovable(dev_t device) {
  const std::string base = "/sys/dev/block/" + std::to_string(major(device)) + ":" + std::to_string(minor(device));
  // The device's entry is a link into the device tree, where a partition's folder lies inside its
  // disk's. A partition has no "removable" file of its own, so the second path reaches the disk's;
  // a whole disk is answered by the first.
  for (const std::string& file : {base + "/removable", base + "/../removable"}) {
    std::ifstream in(file);
    int flag = 0;
    if (in >> flag) return flag != 0;
  }
  return false;
}

} // namespace

std::string CSystemInfo::ProcessorVendor() {
  const CpuInfo info = ReadCpuInfo();
  const auto vendor = info.first.find("vendor_id");
  std::string text = vendor != info.first.end() ? vendor->second : std::string();
  // The count is added only for more than one processor and ends in a blank: "X (4 processors) ".
  if (info.processors > 1) text += " (" + std::to_string(info.processors) + " processors) ";
  return text;
}

std::string CSystemInfo::ProcessorBrand() {
  const CpuInfo info = ReadCpuInfo();
  const auto brand = info.first.find("model name");
  return brand != info.first.end() ? brand->second : std::string();
}

std::string CSystemInfo::OperatingSystem() {
  std::string text = OsReleaseName();
  utsname names{};
  if (::uname(&names) == 0) {
    // The blank is needed only when a release name came first; if uname fails, that name stands
    // alone.
    if (!text.empty()) text += ' ';
    text += std::string(names.sysname) + " " + names.release + " (Build " + names.version + ")";
  }
  return text;
}

std::string CSystemInfo::MemoryReport() {
  // The map is not const because operator[] gives 0 for a name the kernel did not list, which then
  // shows as zero bytes.
  std::map<std::string, double> mem = ReadMemInfo();
  const auto line = [](const char* name, double total, double available, int decimals) {
    return std::string(name) + ": " + FormatSize(total, decimals) + " (" + FormatSize(available, 2) + " available)\n";
  };
  // Virtual memory is what the kernel lets the processes commit, and what of that is left.
  const double commitLimit = mem["CommitLimit"];
  // The kernel may have promised more than the limit when overcommitting; the available figure
  // then stays at 0 instead of going negative.
  const double committed = mem["Committed_AS"];
  return line("Physical Memory", mem["MemTotal"], mem["MemAvailable"], 0) +
         line("Paging File", mem["SwapTotal"], mem["SwapFree"], 2) +
         line("Virtual Memory", commitLimit, commitLimit > committed ? commitLimit - committed : 0, 2);
}

std::string CSystemInfo::FixedDrives() {
  std::ifstream in("/proc/self/mounts");
  std::set<dev_t> seen;
  std::string text;
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string device, mountPoint;
    if (!(fields >> device >> mountPoint) || !device.starts_with("/dev/")) continue;
    struct stat node {};
    if (::stat(device.c_str(), &node) != 0 || !S_ISBLK(node.st_mode)) continue;
    // The set holds device numbers, so a device mounted at several places is reported once, under
    // the first mount that gets this far.
    if (IsRemovable(node.st_rdev) || !seen.insert(node.st_rdev).second) continue;
    struct statvfs figures {};
    if (::statvfs(mountPoint.c_str(), &figures) != 0) continue;
    // statvfs counts blocks in units of f_frsize; the product is taken in floating point so that
    // it cannot overflow an integer.
    const double unit = static_cast<double>(figures.f_frsize);
    if (!text.empty()) text += '\n';
    text += mountPoint + " " + FormatSize(static_cast<double>(figures.f_blocks) * unit, 2) + " total, " +
            FormatSize(static_cast<double>(figures.f_bfree) * unit, 2) + " free";
  }
  return text;
}

void CSystemInfo::Render() {
  // The index is the letter's position in "CORDP". Only letters in the format are asked for, so an
  // unused one costs no file read.
  RenderItem([](int letter) -> std::string {
    switch (letter) {
      case 0: return ProcessorVendor();
      case 1: return OperatingSystem();
      case 2: return MemoryReport();
      case 3: return FixedDrives();
      case 4: return ProcessorBrand();
    }
    return {};
  });
}

} // namespace probe
