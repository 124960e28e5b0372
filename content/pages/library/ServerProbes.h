#pragma once
// What the package details ask of the web while the user waits for them: whether a thumbnail
// address answers, and a package's price from the web service. Both are bounded by a short
// time-out and made only on line. [UI thread; blocks for at most kServerProbeTimeout]

#include <chrono>
#include <string>

namespace pages {

/// The longest a probe waits for its answer: the details are drawn while the user waits.
inline constexpr std::chrono::milliseconds kServerProbeTimeout{3000};

/// True only when the machine is online and a GET of the http or https address `url` ends
/// with status 200 within kServerProbeTimeout; false for any other answer or failure.
bool UrlAnswersOk(const std::string& url);

/// The web service's price text for the package `code`; empty off line, without a service
/// address, on any failure and when no answer came within kServerProbeTimeout.
std::string AskPackagePrice(const std::string& code);

} // namespace pages
