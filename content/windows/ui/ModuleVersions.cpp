/*
 * Builds version texts from notes read through a replaceable source. ComponentList asks the source
 * for each known file name in turn and formats what it gets; files without a version drop out of
 * the list. The default source looks in the folder of the module that holds this code, not in the
 * working directory.
 */
#include "content/windows/ui/ModuleVersions.h"

#include "platform/sys/ModulePath.h"
#include "shared/files/FileVersion.h"

#include <cstdio>
#include <filesystem>

namespace windows {

namespace {

std::string Dotted(const std::array<int, 4>& v) {
  // Four ints of at most 11 characters, three dots and the terminator need 48 bytes, so the text
  // fits.
  char text[64];
  std::snprintf(text, sizeof text, "%d.%d.%d.%d", v[0], v[1], v[2], v[3]);
  return text;
}

// Every file of ours carries the build's product version in its version note; the files are
// looked for beside this module. The note holds one version, so file and product agree.
class NoteVersionSource final : public ModuleVersionSource {
 public:
  std::optional<FileVersions> Read(const std::string& fileName) override {
    // Its address lies inside this module, which lets ModulePathOf find the module's path.
    static int anchor = 0;
    const std::string folder = sys::FolderOf(sys::ModulePathOf(&anchor));
    const auto note = files::ReadVersionNote((std::filesystem::path(folder) / fileName).string());
    if (!note) return std::nullopt;
    FileVersions v;
    for (std::size_t i = 0; i < v.file.size(); ++i) v.file[i] = static_cast<int>((*note)[i]);
    v.product = v.file;
    return v;
  }
};

} // namespace

std::shared_ptr<ModuleVersionSource>& CurrentModuleVersionSource() {
  // Returned by reference, so assigning to the result replaces the source for later callers.
  static std::shared_ptr<ModuleVersionSource> source = std::make_shared<NoteVersionSource>();
  return source;
}

const std::vector<std::string>& ComponentFileNames() {
  static const std::vector<std::string> names = {
      "Zolm",          "zolmheart.so",   "zolmblend.so",  "Fadeboard.so",   "Sonarch.so",
      "Patchyard.so",  "Rigbook.so",     "Voicevault.so", "Kadra.so",       "Leafwarden.so",
      "Paneward.so",   "Pathwarden.so",  "Pathpane.so",   "Download.so",    "Crateshelf.so",
      "Assetshelf.so", "Listreader.so",  "zolm_courier",  "zolmprobe.so",   "zolm-regsvr"};
  return names;
}

std::string VersionLine(const std::optional<FileVersions>& versions) {
  return versions ? "Version " + Dotted(versions->product) : "Version ";
}

std::string ComponentList(ModuleVersionSource& source, const std::string& extra) {
  std::string list;
  for (const std::string& name : ComponentFileNames()) {
    const std::optional<FileVersions> v = source.Read(name);
    if (!v) continue;
    if (v->file == v->product) list += name + " - " + Dotted(v->file) + "\r\n";
    else list += name + " - file " + Dotted(v->file) + ", product: " + Dotted(v->product) + "\r\n";
  }
  // `extra` is appended as it stands, with no line end added after it.
  if (!extra.empty()) list += "----\r\n" + extra;
  return list;
}

} // namespace windows
