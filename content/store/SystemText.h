#pragma once
// A few lines of plain text that describe the machine: processor, operating system, memory
// and local fixed drives. Lines end with "\r\n".

#include <cstdint>
#include <string>
#include <string_view>

namespace store {

/// The four sections, in that order. [any thread]
std::string GetSystemText();
/// The processor vendor (CPUID leaf 0), then " (%d processors) " when there are several,
/// then "\r\n".
std::string GetProcessorText();
/// One line naming the operating system (os-release's PRETTY_NAME, the kernel and machine).
std::string GetOsText();
/// "Physical Memory: ...", "Paging File: ..." (swap) and "Virtual Memory: ..." lines.
std::string GetMemoryText();
/// One line "<mount point> <total> total, <free> free" per mounted local fixed block device.
std::string GetDrivesText();
/// The 48-character brand string of CPUID leaves 0x80000002..4 (trailing zeros dropped), no
/// line end; empty where the processor has none.
std::string GetProcessorBrandText();
/// `count` in the largest unit that keeps it at 1000 or below ("bytes", "KB", "MB", "GB",
/// "TB"), with `decimals` decimals: 1536 with 2 gives "1.50KB".
std::string FormatBytes(std::uint64_t count, int decimals);

/// Whether a mounts-table entry is a local fixed drive: a block device under /dev (or a logical
/// volume under /dev/mapper), not a loop, RAM or optical device, whose disk is not removable (by `removable`, which answers for a device name such as "sda1").
bool IsFixedDrive(std::string_view device, bool (*removable)(std::string_view name));

} // namespace store
