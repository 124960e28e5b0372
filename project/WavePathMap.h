#pragma once
// The path map of one loaded project's audio: first from the path the project recorded to the
// copy in the temporary folder; once the song's wave events are pointed at the copies, from the
// copy back to the recorded path.

#include <map>
#include <string>

namespace project {

using WavePathMap = std::map<std::wstring, std::wstring>;

} // namespace project
