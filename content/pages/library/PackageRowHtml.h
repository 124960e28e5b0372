#pragma once
// The table rows of one package on the library page: the row with its expand cell, title,
// author or artist, instrument and buttons, and the hidden details row below it. Texts from
// the catalogue are escaped here; the markup is the page's fixed layout. [any thread]

#include <string>

namespace pages {

/// What a row shows of its package, as the catalogue holds it (unescaped).
struct PackageRowValues {
  std::string title;
  std::string person;      ///< the author, or the artist of a song group
  std::string instrument;
  std::string firstPage;   ///< the first page's address; empty when none is installed
  std::string code;        ///< the package code
  std::string purchaseUrl;
  bool owned = false;      ///< purchased or public domain
  bool installed = false;
};

/// The id of row `row` of group `group`: "group<group>row<row>".
std::string RowId(long group, long row);

/// Reads a row id back; false when `rowId` does not start with "group<n>row<m>".
bool ParseRowId(const std::string& rowId, long& group, long& row);

/// The expand link of the row `rowId`, in its collapsed ("Show details") or expanded state.
std::string RowExpandLink(const std::string& rowId, bool collapsed);

/// The two rows of the package shown as row `row` of group `group`, appended to `html`.
void AppendPackageRows(const PackageRowValues& package, long group, long row, std::string& html);

} // namespace pages
