#pragma once
// The query keys of a navigator URL ("handle", "filterkeyword", "sort", "sortdir", "filter",
// "contenttype", "groupsongsby"), applied to the package library query that "handle" names.

#include <string>

struct ICrateshelfAccess;

namespace pathwarden {

/// Reads "handle" from `url` into `handle`; when it is not empty, applies the other keys in
/// their fixed order to that query of `library`. Failures of the library are not reported,
/// but a failed clearing of the keyword list skips the adding of words. [any thread]
void ApplyNavigatorQuery(const std::string& url, ICrateshelfAccess* library, std::string& handle);

} // namespace pathwarden
