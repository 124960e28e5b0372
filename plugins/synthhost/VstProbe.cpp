#include "plugins/synthhost/VstProbe.h"

#include "plugins/synthhost/CSynthTable.h"
#include "plugins/synthhost/VstHosting.h"

#include <cerrno>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace synthhost {

namespace {

/// The tool's exit statuses (tools/VstProbe.cpp).
constexpr int kExitInstrument = 0;
constexpr int kExitNotInstrument = 1;

} // namespace

bool LoadsAsVstInstrument(const std::string& path) {
  CSynthTable probe;
  probe.Info().kind = SYNTH_VSTI;
  probe.Info().dllPath = path;
  if (!LoadVstInstrument(probe, false)) return false;
  UnloadVstInstrument(probe);
  return true;
}

std::string VstProbeTool(const std::string& folder) { return folder + "/zolm-vst-probe"; }

VstProbeResult ProbeVstModule(const std::string& tool, const std::string& path, std::chrono::milliseconds limit) {
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return VstProbeResult::kNoProbe;
  // The module reads no input of ours and gets none of the host's files beyond its output.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  std::string toolArgument = tool, pathArgument = path;
  char* argv[] = {toolArgument.data(), pathArgument.data(), nullptr};
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return VstProbeResult::kNoProbe;

  const auto end = std::chrono::steady_clock::now() + limit;
  int status = 0;
  for (;;) {
    const pid_t ended = ::waitpid(pid, &status, WNOHANG);
    if (ended == pid) break;
    // A probe reaped by someone else said nothing of the module.
    if (ended < 0 && errno != EINTR) return VstProbeResult::kNoProbe;
    if (std::chrono::steady_clock::now() >= end) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return VstProbeResult::kFailed;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (!WIFEXITED(status)) return VstProbeResult::kFailed;
  switch (WEXITSTATUS(status)) {
    case kExitInstrument: return VstProbeResult::kInstrument;
    case kExitNotInstrument: return VstProbeResult::kNotInstrument;
    // 127: the tool itself could not run (a missing library): it said nothing of the module.
    case 127: return VstProbeResult::kNoProbe;
    default: return VstProbeResult::kFailed;
  }
}

} // namespace synthhost
