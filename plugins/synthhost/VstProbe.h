#pragma once
// Test-loading a VST 2 module in a process of its own (the tool zolm-vst-probe beside the host
// module): a module that crashes or hangs while it loads takes only that process down, and the
// services a module starts when it loads end with it.

#include <chrono>
#include <string>

namespace synthhost {

enum class VstProbeResult {
  kInstrument,     ///< the module loads as a VST 2 instrument
  kNotInstrument,  ///< it loads but is no instrument, or it does not load
  kFailed,         ///< the probe crashed, hung past its time or ended with an unknown status
  kNoProbe,        ///< the probing tool could not be started: nothing is known of the module
};

/// Loads the module at `path` as the host loads an instrument (no port) and unloads it again:
/// true when it is a VST 2 instrument. What the tool runs, and the host itself when the tool
/// cannot be started. [UI thread]
bool LoadsAsVstInstrument(const std::string& path);

/// The probing tool's path: "zolm-vst-probe" in `folder` (the host module's folder).
std::string VstProbeTool(const std::string& folder);

/// Runs `tool` on the module at `path` and waits up to `limit` for its answer; a probe still
/// running then is killed (kFailed). [UI thread; blocks while the probe runs]
VstProbeResult ProbeVstModule(const std::string& tool, const std::string& path, std::chrono::milliseconds limit);

} // namespace synthhost
