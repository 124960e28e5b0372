#pragma once
// The machine as one text: processor vendor and count (C), operating system (O), memory (R),
// fixed drives (D) and processor brand (P), from /proc/cpuinfo, /proc/meminfo, uname,
// /etc/os-release and the mounted block devices. [any thread]

#include "reporter/probe/CFormatter.h"

#include <string>

namespace probe {

class CSystemInfo final : public CFormatter {
 public:
  CSystemInfo() : CFormatter("CORDP") {}

  /// Renders the parsed format once.
  void Render();

  static std::string ProcessorVendor();
  static std::string OperatingSystem();
  static std::string MemoryReport();
  /// One line per local block-device mount not marked removable: "/ 3.00GB total, 1.00GB free".
  static std::string FixedDrives();
  static std::string ProcessorBrand();
};

} // namespace probe
