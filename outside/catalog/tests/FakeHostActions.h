#pragma once
// The program's host actions for tests of the catalogue plug-in: every method answers
// E_NOTIMPL but the command line (`commandLine`), which a test sets; a test overrides what it
// records. `More` are further interfaces the fake offers.

#include "platform/com/ComObject.h"
#include "platform/com/TaskMemory.h"
#include "player/PlayerInterfaces.h"

#include <algorithm>
#include <string>

namespace outside::testing {

template <class... More>
class FakeHostActions : public com::ComObject<IHostActions, More...> {
 public:
  std::wstring commandLine;

  HRESULT GetCommandLine(LPOLESTR* text) override {
    *text = static_cast<LPOLESTR>(CoTaskMemAlloc((commandLine.size() + 1) * sizeof(wchar_t)));
    std::copy(commandLine.c_str(), commandLine.c_str() + commandLine.size() + 1, *text);
    return S_OK;
  }
  HRESULT LoadSongFromStream(IStream*, DWORD) override { return E_NOTIMPL; }
  HRESULT ClearUndoHistory() override { return E_NOTIMPL; }
  HRESULT ClearAllTracks() override { return E_NOTIMPL; }
  HRESULT CloseMainWindow() override { return E_NOTIMPL; }
  HRESULT CopySetupInformation(DWORD, DWORD, DWORD) override { return E_NOTIMPL; }
  HRESULT TransferProjectStorage(IStorage*, DWORD, DWORD) override { return E_NOTIMPL; }
  HRESULT GetMixerPlugin(IUnknown**) override { return E_NOTIMPL; }
  HRESULT OpenMidiSettings() override { return E_NOTIMPL; }
  HRESULT OpenAudioSettings() override { return E_NOTIMPL; }
  HRESULT GetDefaultMidiDevices(DWORD*) override { return E_NOTIMPL; }
  HRESULT RemoveProjectParameters() override { return E_NOTIMPL; }
  HRESULT ResetAudioDevice() override { return E_NOTIMPL; }
  HRESULT OpenMetronome() override { return E_NOTIMPL; }
};

} // namespace outside::testing
