#pragma once
// What the META elements of a content page ask of the manager: a programmatic action
// ("doProgrammaticAction", "startProgrammaticAction"), the download of a package
// ("getPackage", with the installed copy's "ModificationTime" to compare and the "Title" to
// show) or the customer's log-on state ("serverSideStatus"). Names are compared without regard
// to case; an element without content asks nothing.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pages {

struct PageRequest {
  enum class Kind { ProgrammaticAction, GetPackage, ServerSideStatus };
  Kind kind = Kind::ProgrammaticAction;
  std::string content;                          ///< the action's name or the package code
  std::optional<std::string> modificationTime;  ///< getPackage only; none without the attribute
  std::optional<std::string> title;             ///< getPackage only; none without the attribute

  friend bool operator==(const PageRequest&, const PageRequest&) = default;
};

/// A script that answers every META element of its page, in document order, as the JSON text
/// ReadPageRequests reads.
extern const char kPageRequestScript[];

/// The requests of the META elements in `json`, an array of {name, content, time, title}
/// objects in document order (time and title a string or null); text that is no such array
/// asks nothing.
std::vector<PageRequest> ReadPageRequests(std::string_view json);

} // namespace pages
