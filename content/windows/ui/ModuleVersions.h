#pragma once
// The versions the About box shows: the product version note that our build stamps into each
// deliverable (shared/files), read from the files beside this module. ModuleVersionSource is
// replaceable so that tests can show any versions. [UI thread]

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace windows {

/// A file's fixed versions: major, minor, build, revision.
struct FileVersions {
  std::array<int, 4> file{};
  std::array<int, 4> product{};
};

class ModuleVersionSource {
 public:
  virtual ~ModuleVersionSource() = default;
  /// The versions of the component file `fileName`; none when it has no version information.
  virtual std::optional<FileVersions> Read(const std::string& fileName) = 0;
};

/// The source the About box uses (replaceable in tests).
std::shared_ptr<ModuleVersionSource>& CurrentModuleVersionSource();

/// The component files the About box lists, in order.
const std::vector<std::string>& ComponentFileNames();

/// "Version " and the product version "%d.%d.%d.%d", or "Version " alone without one.
std::string VersionLine(const std::optional<FileVersions>& versions);

/// The component list: one line per file with versions, "name - f.f.f.f" when file and product
/// versions agree, else "name - file f.f.f.f, product: p.p.p.p"; each ends "\r\n". A non-empty
/// `extra` follows after a line "----".
std::string ComponentList(ModuleVersionSource& source, const std::string& extra);

} // namespace windows
