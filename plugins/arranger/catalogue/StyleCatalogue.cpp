/*
 * Builds the style catalogue in two passes over one output vector. The first reads the numbered
 * values of the list file until one is missing or empty; the second walks the genre folders and
 * loads the style files that the first pass did not name. Listed entries are taken as text,
 * without opening their files, so they can name a style that is not on the disk. The first pass
 * must come before the second, which compares against its entries.
 */
#include "plugins/arranger/catalogue/StyleCatalogue.h"

#include "platform/registry/PrivateProfile.h"
#include "plugins/arranger/catalogue/StyleTexts.h"
#include "plugins/arranger/styles/CStyleFile.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <strings.h>

namespace arranger {

namespace {

namespace fs = std::filesystem;

/// True for a name that stays inside the folder it is joined to.
bool IsPlainName(const std::string& name) {
  return name != "." && name != ".." && name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

/// One list value's fields: genre, style name, file name, tempo text, meter text.
StyleListEntry ParseListValue(const std::string& value, bool* heldColon) {
  StyleListEntry entry;
  // The order of the list's fields differs from the member order of StyleListEntry: here the style
  // name stands before the file name. A field with no ":" after it stays empty, so
  // "Pop:Ballad:b.sty" fills only the genre and the style name.
  std::string* fields[] = {&entry.folder, &entry.styleName, &entry.fileName, &entry.tempoText, &entry.meterText};
  std::size_t start = 0;
  for (std::string* field : fields) {
    const std::size_t colon = value.find(':', start);
    if (colon == std::string::npos) break;
    *heldColon = true;
    *field = value.substr(start, colon - start);
    start = colon + 1;
  }
  return entry;
}

/// A name matching "*.st*" in any letter case whose last letter is x or y.
bool IsStyleFileName(const std::string& name) {
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower.find(".st") == std::string::npos) return false;
  // The match on ".st" above means that the name is not empty, so back() is valid.
  const char last = lower.back();
  return last == 'x' || last == 'y';
}

/// The style file's own name, or the file name up to its first "." when it has none.
std::string StyleNameOf(const CStyleFile& file, const std::string& fileName) {
  const std::string& name = file.GetStyleName();
  if (!name.empty() && name != "no name") return name;
  return fileName.substr(0, fileName.find('.'));
}

} // namespace

bool BuildStyleFileList(const std::string& listPath, const std::string& styleFolder, std::uint32_t resolution,
                        std::vector<StyleListEntry>* styles) {
  styles->clear();
  bool listHeldColon = false;
  for (int n = 1;; ++n) {
    char key[32];
    std::snprintf(key, sizeof key, "StyleFile%d", n);
    char value[256] = {};
    if (GetPrivateProfileString("StyleFileName", key, "", value, 255, listPath.c_str()) == 0) break;
    StyleListEntry entry = ParseListValue(value, &listHeldColon);
    if (!IsPlainName(entry.folder) || !IsPlainName(entry.fileName)) continue;
    styles->push_back(std::move(entry));
  }
  // Entries added after this come from the folders; the index limit keeps the comparison below to
  // those of the list, although the vector grows.
  const std::size_t listed = styles->size();

  std::error_code error;
  fs::directory_iterator genres(styleFolder, error);
  if (error) return false;
  CStyleFile file;
  bool anyGenre = false;
  for (const fs::directory_entry& genre : genres) {
    if (genre.is_symlink(error) || !genre.is_directory(error)) continue;
    // Set before the files are read, so a genre folder with no readable style still makes the
    // result true.
    anyGenre = true;
    const std::string folder = genre.path().filename().string();
    std::vector<std::string> named; // the list's files of this genre (exact genre comparison)
    for (std::size_t i = 0; i < listed; ++i)
      if ((*styles)[i].folder == folder) named.push_back((*styles)[i].fileName);
    fs::directory_iterator files(genre.path(), error);
    if (error) continue;
    for (const fs::directory_entry& entry : files) {
      const std::string name = entry.path().filename().string();
      if (entry.is_symlink(error) || entry.is_directory(error) || !IsStyleFileName(name)) continue;
      // File names match the list in any letter case: "Ballad.STY" is passed over when the list
      // has "ballad.sty" in this genre.
      if (!named.empty() && listHeldColon &&
          std::any_of(named.begin(), named.end(), [&](const std::string& n) { return strcasecmp(n.c_str(), name.c_str()) == 0; }))
        continue;
      if (!file.Load(entry.path().string(), resolution)) continue;
      styles->push_back({folder, name, StyleNameOf(file, name), FormatTempo(file.GetTempo()),
                         FormatMeterText(file.GetNumerator(), file.GetDenominatorExponent())});
    }
  }
  return anyGenre;
}

} // namespace arranger
