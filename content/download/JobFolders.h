#pragma once
// Where background jobs keep their data: the job list in "Downloads" and the jobs' local files
// in "Downloads/Temp", both under the user's content data folder (sys::CommonAppDataFolder).
// Failures are raised as DownloadError.

#include "content/download/CAsyncJobList.h"

#include <string>
#include <string_view>

namespace download {

/// The job list's folder, below the content data folder.
inline constexpr std::string_view kJobListFolder = "Downloads";
/// The folder of the jobs' local files, below the content data folder.
inline constexpr std::string_view kJobTempFolder = "Downloads/Temp";

/// The full path of `relative` (levels separated by "/") under the content data folder, every
/// level made (private to the user). E_FAIL when the data folder or a level cannot be made.
std::string MakeSharedDataFolder(std::string_view relative);

/// A new local file name "<temp folder>/{GUID}.tmp", the GUID made for this name.
std::string MakeJobTempFileName();

/// Points `list` at the job list's folder and loads it (taking its lock).
void OpenJobList(CAsyncJobList& list);

} // namespace download
