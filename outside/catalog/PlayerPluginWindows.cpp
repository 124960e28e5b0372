/*
 * Asks the song's player to open a plug-in's window, or whether it is shown, through one parameter
 * that takes a class identifier as text. Both functions build the same request record and differ
 * in the operation and in setting or getting the parameter.
 */
#include "outside/catalog/PlayerPluginWindows.h"

#include "platform/com/WideText.h"
#include "player/PlayerContract.h"

#include <string>

namespace outside {

namespace {

constexpr DWORD kOpenWindow = 1;

/// A window request on the plug-in of `clsid` through the player.
struct WindowRequest {
  // The record points into `text`, so the request must outlive the player call and must not be
  // copied.
  explicit WindowRequest(const CLSID& clsid, DWORD operation) : text(com::FromUtf8(com::GuidToString(clsid))) {
    record.dwOperation = operation;
    record.pszClsid = text.c_str();
  }
  std::wstring text;
  MPPLUGINWINDOW record{};
};

} // namespace

HRESULT OpenPlayerPlugin(IMPParameters& player, const CLSID& clsid) {
  WindowRequest request(clsid, kOpenWindow);
  return SUCCEEDED(player.MPSetParameter(MPPARAM_PLUGIN_WINDOW, 0, sizeof request.record, &request.record)) ? S_OK
                                                                                                        : E_FAIL;
}

bool IsPlayerPluginShown(IMPParameters& player, const CLSID& clsid) {
  WindowRequest request(clsid, 0);
  // Only S_OK means shown; another success code such as S_FALSE counts as not shown.
  return player.MPGetParameter(MPPARAM_PLUGIN_WINDOW, 0, nullptr, sizeof request.record, &request.record) == S_OK;
}

} // namespace outside
