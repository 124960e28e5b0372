#pragma once
// Where the arranger keeps its files: the folder "Bandkit" in the user's Zolm folder, holding
// the style list "aaSList.ini", the default-style table "aaSTable.ini" and the folder "Style"
// with one subfolder per genre. Every path is absolute.

#include <string>

namespace arranger {

/// "<home>/Bandkit/", from the settings home read now.
std::string BandkitFolder();
std::string StyleListPath();  ///< BandkitFolder() + "aaSList.ini"
std::string StyleTablePath(); ///< BandkitFolder() + "aaSTable.ini"
std::string StyleFolder();    ///< BandkitFolder() + "Style/"

} // namespace arranger
