#pragma once
// What the META elements of a content page ask of the manager: a programmatic action
// ("doProgrammaticAction", "startProgrammaticAction") or the download of a package
// ("getPackage", with the installed copy's "ModificationTime" to compare). Names are compared
// without regard to case; an element without content asks nothing.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pages {

struct PageRequest {
  enum class Kind { ProgrammaticAction, GetPackage };
  Kind kind = Kind::ProgrammaticAction;
  std::string content;                          ///< the action's name or the package code
  std::optional<std::string> modificationTime;  ///< getPackage only; none without the attribute

  friend bool operator==(const PageRequest&, const PageRequest&) = default;
};

/// The requests of the META elements in `json`, an array of {name, content, time} objects in
/// document order (time a string or null); text that is no such array asks nothing.
std::vector<PageRequest> ReadPageRequests(std::string_view json);

} // namespace pages
