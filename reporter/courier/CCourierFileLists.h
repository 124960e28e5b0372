#pragma once
// The paths named on the reporter's command line, sorted by kind in command-line order, and
// the registration switch that may stand in their place. [UI thread, at start-up]

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace courier {

struct CCourierFileLists {
  std::vector<std::string> packages;    ///< ".dpk" paths, then the packages of `folders`
  std::vector<std::string> xmlFiles;    ///< ".xml" paths (kept, not used)
  std::vector<std::string> crashDumps;  ///< ".dmp" paths
  std::vector<std::string> dataDumps;   ///< ".txt" paths
  std::vector<std::string> folders;     ///< existing folders, canonical, with a trailing '/'
  std::set<std::string> others;         ///< everything else

  /// Sorts `arguments` (the program name not included; empty ones skipped): an existing
  /// folder goes to `folders`; else the extension, compared case included, decides.
  static CCourierFileLists Classify(const std::vector<std::string>& arguments);

  /// Appends to `packages` the ".dpk" files of each folder that are visible regular files,
  /// in the order the file system lists them.
  void AddPackagesOfFolders();
};

enum class RegistrationSwitch { None, RegServer, UnregServer };

/// The switch in `commandLine`: the text behind each '-' or '/' is compared, without regard
/// to case and up to the end of the line (blanks at its end left out), with "UnregServer" and then "RegServer"; the first
/// match decides, so a path such as "C:\temp\my-file.txt" holds none.
RegistrationSwitch FindRegistrationSwitch(std::string_view commandLine);

} // namespace courier
