/*
 * Answers the mixer's queries from the vectors a test fills in, handing out names and port lists
 * as task memory.
 */
#include "plugins/mixer/tests/FakeHost.h"

#include "platform/com/TaskMemory.h"
#include "platform/com/WideText.h"

#include <cstring>

namespace mixertest {

HRESULT FakeMixerHost::Summary(void* record, const std::string& name) {
  if (!record) return E_FAIL;
  const std::wstring wide = com::FromUtf8(name);
  auto* text = static_cast<OLECHAR*>(CoTaskMemAlloc((wide.size() + 1) * sizeof(OLECHAR)));
  std::memcpy(text, wide.c_str(), (wide.size() + 1) * sizeof(OLECHAR));
  *static_cast<MPAUDIOPORTSUMMARY*>(record) = {1, text, 3, 8};
  return S_OK;
}

// An empty effect list still stores a count of 0 but returns E_FAIL.
HRESULT FakeMixerHost::GetDeviceCount(DWORD* count) {
  if (!count) return E_FAIL;
  *count = static_cast<DWORD>(effects.size());
  return effects.empty() ? E_FAIL : S_OK;
}

HRESULT FakeMixerHost::GetDeviceInfo(DWORD index, void* info, DWORD) {
  if (!info) return E_FAIL;
  if (index >= effects.size()) return E_INVALIDARG;
  // The record is packed as the class id followed by a zero DWORD, so `info` must have room for 16
  // + 4 = 20 bytes; the size argument is not consulted.
  std::memcpy(info, &effects[index], sizeof(GUID));
  const DWORD flags = 0;
  std::memcpy(static_cast<char*>(info) + sizeof(GUID), &flags, sizeof(flags));
  return S_OK;
}

HRESULT FakePlayer::MPGetPorts(BOOL, MPPORTLIST* list) {
  if (!list) return E_POINTER;
  list->cPorts = static_cast<DWORD>(midiPorts.size());
  // The extra element keeps the request above zero bytes when there are no ports.
  list->pPorts = static_cast<MPPORTINFO*>(CoTaskMemAlloc(sizeof(MPPORTINFO) * (midiPorts.size() + 1)));
  for (std::size_t i = 0; i < midiPorts.size(); ++i) {
    const std::wstring& name = midiPorts[i].second;
    auto* text = static_cast<OLECHAR*>(CoTaskMemAlloc((name.size() + 1) * sizeof(OLECHAR)));
    std::memcpy(text, name.c_str(), (name.size() + 1) * sizeof(OLECHAR));
    list->pPorts[i] = {midiPorts[i].first, GUID{}, text};
  }
  return S_OK;
}

// One instance lasts for the whole process, so counts carry over from test to test unless a test
// resets them.
DatabaseCalls& FakeDatabaseCalls() {
  static DatabaseCalls calls;
  return calls;
}

}  // namespace mixertest
