#pragma once
// What a file handed to the document and page manager is, by its extension: the text from the
// path's last "." to its end (the whole path without one), compared case-sensitively for the
// content side's own files and without regard to case for songs.

#include <string_view>

namespace pages {

enum class PageFileKind {
  SavedFile,  ///< ".dcf" or ".zolm": a saved state of the content side
  Package,    ///< ".dpk": package files to install
  Song,       ///< ".mid" or ".midi": a song the host has opened, shown in the player tab
  Other,
};

PageFileKind PageFileKindOf(std::string_view path);

} // namespace pages
