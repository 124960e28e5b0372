/*
 * Turns the text into a keyword list and runs one library query with it; the list lives just for
 * the call, while the result passes to the caller.
 */
#include "content/navcontrol/KeywordQuery.h"

#include "content/library/IStringList.h"
#include "content/library/StringList.h"
#include "content/navcontrol/BstrString.h"

namespace navcontrol {
namespace {

/// All keywords required.
constexpr LONG kAllKeywords = 15;

} // namespace

com::ComPtr<IPackageResultList> MatchingPackages(ICrateshelfAccess* library, const QString& text) {
  com::ComPtr<IStringList> keywords;
  // The library is tested first, so without one no list is created.
  if (!library || FAILED(library::StringList::Create(keywords.Put()))) return {};
  ScopedBstr sentence(text);
  keywords->AddSentence(sentence.Get());
  com::ComPtr<IPackageResultList> result;
  if (FAILED(library->GetPackagesMatchingKeywordList(kAllKeywords, 0, 1, 1, 1, keywords.Get(), result.Put())))
    return {};
  return result;
}

} // namespace navcontrol
