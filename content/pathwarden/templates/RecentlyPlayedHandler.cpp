/*
 * Writes up to ten packages of one usage list into the page and prunes the list on the way. An
 * expansion first fills an empty played list from the song and book lists, then looks up the GUID
 * at each position and either writes its row or removes it. Each of the two steps asks the
 * services for a library object of its own and gives up when it gets none.
 */
#include "content/pathwarden/templates/RecentlyPlayedHandler.h"

#include "content/libraryaccess/ICrateshelfAccess.h"
#include "content/library/ILibraryPackage.h"
#include "content/library/LibraryText.h"
#include "content/pathwarden/templates/PackageRows.h"
#include "content/pathwarden/templates/ScriptDataBlock.h"
#include "platform/com/WideText.h"
#include "shared/settings/CContentUsageList.h"

namespace pathwarden {

namespace {

using settings::CContentUsageList;
using settings::ContentUsageKind;

constexpr int kListLength = 10;

ContentUsageKind KindOfSuffix(const std::string& suffix) {
  if (suffix == "songs") return ContentUsageKind::Songs;
  if (suffix == "books") return ContentUsageKind::Books;
  return ContentUsageKind::Played;
}

CContentUsageList ListOf(ContentUsageKind kind) { return CContentUsageList(static_cast<int>(kind)); }

// Frees its BSTR on success and failure alike, and resets the package on failure, so callers need
// only test for null.
com::ComPtr<ILibraryPackage> PackageOfGuid(ICrateshelfAccess& library, const std::wstring& guid) {
  BSTR text = SysAllocString(guid.c_str());
  com::ComPtr<ILibraryPackage> package;
  if (FAILED(library.GetLibraryPackage(text, package.Put()))) package.Reset();
  SysFreeString(text);
  return package;
}

} // namespace

// The base is initialised before m_suffix, so the token is built before the suffix is moved from.
RecentlyPlayedHandler::RecentlyPlayedHandler(std::string suffix, IUnknown* pathwarden,
                                             const PlaceholderServices& services)
    : PlaceholderHandler("{?most_recently_played_" + suffix + "}", pathwarden, services), m_suffix(std::move(suffix)) {}

void RecentlyPlayedHandler::MigrateRecentLists(const PlaceholderServices& services) {
  CContentUsageList books = ListOf(ContentUsageKind::Books);
  CContentUsageList songs = ListOf(ContentUsageKind::Songs);
  CContentUsageList played = ListOf(ContentUsageKind::Played);
  if (played.GetCount() != 0 || books.GetCount() + songs.GetCount() == 0) return;
  const com::ComPtr<ICrateshelfAccess> library = services.newLibrary ? services.newLibrary() : nullptr;
  if (!library) return;
  // Add puts its entry in front, so the walk goes from the oldest position to the newest. Songs
  // s0, s1 and books b0, b1 are added as s1, b1, s0, b0 and end up as b0, s0, b1, s1. If the
  // library knows none of them, the played list stays empty and the next expansion tries again.
  for (int n = kListLength - 1; n >= 0; --n) {
    for (const CContentUsageList* list : {&songs, &books}) {
      const std::wstring guid = list->GetAt(n);
      if (!guid.empty() && PackageOfGuid(*library, guid)) played.Add(guid);
    }
  }
}

void RecentlyPlayedHandler::Expand(CChunkQueue& page, const std::string&) {
  MigrateRecentLists(Services());
  const com::ComPtr<ICrateshelfAccess> library = Services().newLibrary ? Services().newLibrary() : nullptr;
  if (!library) return;
  CContentUsageList list = ListOf(KindOfSuffix(m_suffix));
  ScriptDataBlock block;
  block.Open(page, library::Utf16("most_recently_played_" + m_suffix));
  for (int n = 0; n < kListLength; ++n) {
    // A GUID the library no longer knows leaves the list; the next one moves up to n.
    while (true) {
      const std::wstring guid = list.GetAt(n);
      if (guid.empty()) break;
      if (const com::ComPtr<ILibraryPackage> package = PackageOfGuid(*library, guid)) {
        AppendRecentRow(block, *package);
        break;
      }
      // With A, B, C in the list and B unknown, removing B at n = 1 moves C to 1, and the next
      // turn writes it.
      list.Remove(guid);
      // A list that could not be changed would offer the same GUID again.
      if (list.GetAt(n) == guid) break;
    }
  }
  block.Close();
}

} // namespace pathwarden
