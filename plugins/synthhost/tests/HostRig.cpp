/*
 * Prepares a scratch VST folder, points the host's setting at it and connects the host to the fake
 * player. A rig is built first, then connected, then given instruments; settings that the
 * connection reads have to be written between the first two steps. TestBlock supplies the buffers
 * for rendering.
 */
#include "plugins/synthhost/tests/HostRig.h"

#include "plugins/synthhost/SynthInfo.h"
#include "shared/settings/Settings.h"

#include <filesystem>

namespace synthhost::test {

std::string TestInstrumentPath(const std::string& name) {
  return std::string(ZOLM_BIN_DIR) + "/synthhost-test/" + name + ".so";
}

void CopyInstrument(const std::string& name, const std::string& folder, const std::string& fileName) {
  std::filesystem::copy_file(TestInstrumentPath(name), folder + "/" + (fileName.empty() ? name + ".so" : fileName),
                             std::filesystem::copy_options::overwrite_existing);
}

namespace {

void SetVstFolder(const std::string& folder) {
  // Widens byte by byte, which is right for ASCII paths.
  const std::wstring wide(folder.begin(), folder.end());
  settings::WriteSetting(L"FileLocations", L"vstpluginsfolder", wide.c_str());
}

} // namespace

TestBlock::TestBlock(std::size_t count, float fill) : samples(count, std::vector<float>(512, fill)), channels(count) {
  // The records point into `samples`, so those vectors must not be resized afterwards, and a
  // copied TestBlock would still point at the original's buffers.
  for (std::size_t i = 0; i < count; ++i) channels[i].buffer = samples[i].data();
  record.channelCount = count;
  record.channels = channels.data();
}

// `folder` is computed from `home`, so `home` must stay declared before it.
HostRig::HostRig(const std::vector<std::string>& instruments) : folder(home.PathOf("vst")) {
  std::filesystem::create_directories(folder);
  for (const std::string& name : instruments) CopyInstrument(name, folder);
  SetVstFolder(folder);
}

HostRig::HostRig(const InFolder& vstFolder) : folder(vstFolder.path) { SetVstFolder(folder); }

bool HostRig::ConnectWith(const std::vector<std::string>& instruments) {
  // Stops at the first failure and leaves the instruments loaded so far in place.
  if (Connect() != S_OK) return false;
  for (const std::string& name : instruments)
    if (!doc->CreateSynthByName(name, SYNTH_VSTI)) return false;
  return true;
}

pluginhost::MPWINDOW AudioBlockWindow() {
  pluginhost::MPWINDOW window;
  window.stageFlags = 2;
  return window;
}

HRESULT HostRig::Connect() {
  // MPConnect writes its answer back into this variable; the rig drops it.
  DWORD flags = 119;
  return doc->MPConnect(static_cast<IMPPorts*>(player.Get()), static_cast<IMPAsyncOutput*>(player.Get()),
                        MPMODE_PLAY, 0, &flags);
}

} // namespace synthhost::test
