#pragma once
// The reporter program: a registration switch writes or removes its entries and ends;
// otherwise it serves its two page-proxy classes to this process, finds the packages of the
// named folders and shows its window until it closes. [UI thread]

namespace courier {

class zolm_courierApp {
 public:
  /// Runs the program; its exit code.
  static int Run(int argc, char** argv);
};

} // namespace courier
