#pragma once
// The catalogue update list and its update files: which files a list names, and whether an
// update file is newer than the last one applied. Update files are named
// "PCUpdate<year>-<month>-<day>-<sequence>.<extension>"; the part between "PCUpdate" and the
// last "." is the update's stamp, as "CatalogUpdated" records it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pages {

/// The stamp of update file `fileName` ("2004-5-12-3" of "PCUpdate2004-5-12-3.xml"); none
/// without "PCUpdate" or without a "." after it.
std::optional<std::string> CatalogUpdateStamp(std::string_view fileName);

/// Whether the update `stamp` is to be applied after the update `stored` was: not when its date
/// is earlier, nor when date and sequence are the same; always when `stored` names no date
/// (empty or "0").
bool IsNewCatalogUpdate(std::string_view stamp, std::string_view stored);

/// The FileName attributes of "/Nerb:PackageCatalogUpdateList/Nerb:PackageCatalogUpdate", in
/// list order; none when `bytes` are no well-formed document.
std::optional<std::vector<std::string>> ReadCatalogUpdateList(const std::string& bytes);

} // namespace pages
