/*
 * Gathers facts about the machine from CPUID, uname, sysinfo, sysfs and the mounts table, and
 * renders them as text. Each section is built on its own by a function that keeps no state between
 * calls, and GetSystemText joins four of them; the processor brand is separate and not part of
 * that text. A source that cannot be read shortens the text instead of raising an error. Sizes in
 * the memory and drive sections go through FormatBytes.
 */
#include "content/store/SystemText.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <mntent.h>
#include <set>
#include <sys/statvfs.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>
#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace store {

namespace {

/// Whether the disk of partition or disk `name` is marked removable in sysfs.
bool SysfsRemovable(std::string_view name) {
  std::string disk(name);
  // A partition's disk: "sda1" -> "sda", "nvme0n1p2" -> "nvme0n1".
  for (std::string candidate = disk; !candidate.empty(); candidate.pop_back()) {
    // Whole disks have this file directly under /sys/block and partitions do not, so "sda1" fails
    // to open and the shortened "sda" answers.
    std::ifstream in("/sys/block/" + candidate + "/removable");
    int flag = 0;
    if (in >> flag) return flag != 0;
  }
  // No prefix of the name was a disk, as with "mapper/..." volumes, which therefore count as not
  // removable.
  return false;
}

std::string OsReleaseName() {
  std::ifstream in("/etc/os-release");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("PRETTY_NAME=", 0) == 0) {
      std::string value = line.substr(12);
      // Drops the first and last character of a quoted value; the size test keeps a lone quote
      // from being cut.
      if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')) value = value.substr(1, value.size() - 2);
      return value;
    }
  }
  return {};
}

} // namespace

std::string FormatBytes(std::uint64_t count, int decimals) {
  static constexpr const char* kUnits[] = {"bytes", "KB", "MB", "GB", "TB"};
  double value = static_cast<double>(count);
  std::size_t unit = 0;
  // The step is taken above 1000 but divides by 1024, so 1000 stays "1000bytes" while 1001 with 2
  // decimals becomes "0.98KB". The second condition stops at TB, whose number may then grow past
  // 1000.
  while (value > 1000 && unit + 1 < std::size(kUnits)) {
    value /= 1024;
    ++unit;
  }
  char text[64];
  std::snprintf(text, sizeof text, "%.*f%s", decimals, value, kUnits[unit]);
  return text;
}

std::string GetProcessorBrandText() {
#if defined(__x86_64__) || defined(__i386__)
  unsigned regs[4];
  // Leaf 0x80000000 returns the highest extended leaf in EAX; the brand needs all leaves up to
  // 0x80000004.
  if (__get_cpuid(0x80000000u, &regs[0], &regs[1], &regs[2], &regs[3]) == 0 || regs[0] < 0x80000004u) return {};
  // Three leaves of 16 bytes fill 48; the 49th byte stays zero and ends the string.
  char brand[49] = {};
  for (unsigned leaf = 0; leaf < 3; ++leaf) {
    __get_cpuid(0x80000002u + leaf, &regs[0], &regs[1], &regs[2], &regs[3]);
    std::memcpy(brand + 16 * leaf, regs, 16);
  }
  return brand;
#else
  return {};
#endif
}

std::string GetProcessorText() {
  std::string vendor;
#if defined(__x86_64__) || defined(__i386__)
  unsigned a, b, c, d;
  if (__get_cpuid(0, &a, &b, &c, &d)) {
    char text[13] = {};
    // CPUID spreads the vendor over EBX, EDX, ECX in that order: "Genu", "ineI", "ntel". Copying
    // them in register-name order would scramble it.
    std::memcpy(text, &b, 4);
    std::memcpy(text + 4, &d, 4);
    std::memcpy(text + 8, &c, 4);
    vendor = text;
  }
#endif
  const long processors = ::sysconf(_SC_NPROCESSORS_ONLN);
  // A failed sysconf gives -1, which leaves the count out just as a single processor does.
  if (processors > 1) vendor += " (" + std::to_string(processors) + " processors) ";
  return vendor + "\r\n";
}

std::string GetOsText() {
  utsname names {};
  const std::string release = OsReleaseName();
  std::string line = release.empty() ? "Unknown OS" : release;
  if (::uname(&names) == 0) line += std::string(" (") + names.sysname + " " + names.release + ", " + names.machine + ")";
  return line + "\r\n";
}

std::string GetMemoryText() {
  struct sysinfo info {};
  if (::sysinfo(&info) != 0) return {};
  // The kernel counts in blocks of mem_unit bytes. The 64-bit type widens the products below, so
  // they do not overflow where unsigned long has 32 bits.
  const std::uint64_t unit = info.mem_unit ? info.mem_unit : 1;
  const std::uint64_t ram = info.totalram * unit, freeRam = (info.freeram + info.bufferram) * unit;
  const std::uint64_t swap = info.totalswap * unit, freeSwap = info.freeswap * unit;
  return "Physical Memory: " + FormatBytes(ram, 0) + " (" + FormatBytes(freeRam, 2) + " available)\r\n" +
         "Paging File: " + FormatBytes(swap, 2) + " (" + FormatBytes(freeSwap, 2) + " available)\r\n" +
         "Virtual Memory: " + FormatBytes(ram + swap, 2) + " (" + FormatBytes(freeRam + freeSwap, 2) +
         " available)\r\n";
}

bool IsFixedDrive(std::string_view device, bool (*removable)(std::string_view name)) {
  // Entries such as "tmpfs" or a network share have no /dev/ path and end here.
  if (!device.starts_with("/dev/")) return false;
  const std::string_view name = device.substr(5);
  if (name.empty() || name.starts_with("loop") || name.starts_with("ram") || name.starts_with("sr") ||
      (name.find('/') != std::string_view::npos && !name.starts_with("mapper/"))) {
    return false;
  }
  // Asked last, so the callback sees only names that passed the tests above, already without
  // "/dev/".
  return !removable(name);
}

std::string GetDrivesText() {
  std::FILE* mounts = ::setmntent("/proc/self/mounts", "r");
  if (!mounts) return {};
  std::string text;
  std::set<std::string> seen;
  while (const mntent* entry = ::getmntent(mounts)) {
    // A device can be mounted in several places; only the first mount point in the table gets a
    // line. The drive test runs first, so the set holds fixed drives only.
    if (!IsFixedDrive(entry->mnt_fsname, &SysfsRemovable) || !seen.insert(entry->mnt_fsname).second) continue;
    struct statvfs sizes {};
    if (::statvfs(entry->mnt_dir, &sizes) != 0) continue;
    const std::uint64_t total = static_cast<std::uint64_t>(sizes.f_blocks) * sizes.f_frsize;
    // f_bfree also counts the blocks reserved for the superuser, so the figure can exceed what an
    // ordinary user may fill.
    const std::uint64_t free = static_cast<std::uint64_t>(sizes.f_bfree) * sizes.f_frsize;
    text += std::string(entry->mnt_dir) + " " + FormatBytes(total, 2) + " total, " + FormatBytes(free, 2) + " free\r\n";
  }
  ::endmntent(mounts);
  return text;
}

std::string GetSystemText() { return GetProcessorText() + GetOsText() + GetMemoryText() + GetDrivesText(); }

} // namespace store
