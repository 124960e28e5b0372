#pragma once
// Whether a web address answers: the package panel's thumbnail check. [UI thread; blocks for
// at most kUrlProbeTimeout]

#include <chrono>
#include <string>

namespace pages {

/// The longest a probe waits for its answer: the panel is drawn while the user waits.
inline constexpr std::chrono::milliseconds kUrlProbeTimeout{3000};

/// True only when the machine is online and a GET of the http or https address `url` ends
/// with status 200 within kUrlProbeTimeout; false for any other answer or failure.
bool UrlAnswersOk(const std::string& url);

} // namespace pages
