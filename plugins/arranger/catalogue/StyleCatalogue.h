#pragma once
// The style catalogue: the styles the style list file names, then every readable style file in
// the genre folders of the Style folder that the list does not name already.
//
// List values ("StyleFile1", "StyleFile2" ... of section "StyleFileName") hold up to five
// fields, each ended by ":": genre, style name, file name, tempo text, meter text. A listed
// genre or file name that could leave the Style folder (a separator, "." or "..") is refused.
// Genre folders and style files that are symbolic links are passed over for the same reason.

#include "plugins/arranger/catalogue/StyleTables.h"

#include <cstdint>
#include <string>
#include <vector>

namespace arranger {

/// Fills `styles` afresh from the list file at `listPath` and the genre folders of
/// `styleFolder`, the files read at `resolution` ticks per quarter. True when the Style
/// folder holds at least one genre folder. [UI thread]
bool BuildStyleFileList(const std::string& listPath, const std::string& styleFolder, std::uint32_t resolution,
                        std::vector<StyleListEntry>* styles);

} // namespace arranger
