// Parameters that group edits into undo steps and act on plug-in windows.
#include "platform/com/WideText.h"
#include "platform/sys/CodePage.h"
#include "pluginhost/CPluginManager.h"
#include "pluginhost/PluginApplication.h"
#include "pluginhost/access/ParameterTable.h"
#include "pluginhost/access/ParameterValue.h"
#include "song/CVelmoDoc.h"

namespace pluginhost::access {

namespace {

std::string StepName(const MPUNDOGROUP& group) {
  return group.pszName ? sys::LegacyFromWide(group.pszName) : std::string();
}

/// The entry a client names, when it is one of the player's.
CPluginTable* ListedEntry(CPluginManager& manager, void* handle) {
  auto* entry = static_cast<CPluginTable*>(handle);
  return entry && manager.Plugins().Find(entry) ? entry : nullptr;
}

/// Hands the client `entry` and, when it asks, the screen rectangle of the entry's window
/// (zero without one).
void AnswerWindowRequest(MPPLUGINWINDOW& request, CPluginTable& entry, IPluginWindows* frame) {
  request.pEntry = &entry;
  if (!request.pRect) return;
  *request.pRect = RECT{};
  WindowPlacement placement;
  if (entry.Window() && frame && frame->GetPlacement(entry, placement))
    *request.pRect = RECT{placement.left, placement.top, placement.right, placement.bottom};
}

} // namespace

HRESULT SetUndoGroup(ParameterCall& call) {
  const MPUNDOGROUP group = ReadField<MPUNDOGROUP>(call.value, 0);
  if (group.dwOperation == 0) {
    call.doc->EndUndo(true);
    return S_OK;
  }
  return call.doc->BeginUndo(StepName(group)) ? S_OK : E_FAIL;
}

HRESULT SetUndoGroupEx(ParameterCall& call) {
  const MPUNDOGROUP group = ReadField<MPUNDOGROUP>(call.value, 0);
  switch (group.dwOperation) {
    case 0: return call.doc->BeginUndo(StepName(group)) ? S_OK : E_FAIL;
    case 1: call.doc->EndUndo(true); break;
    case 2: call.doc->EndUndo(false); break;
    default: break;
  }
  return S_OK;
}

// A client asks whether the song shows a plug-in's window: the song's instance of the class
// the record names that has a window, its entry and rectangle; E_FAIL when there is none.
HRESULT GetPluginWindow(ParameterCall& call) {
  auto* request = static_cast<MPPLUGINWINDOW*>(call.value);
  if (!request->pszClsid) return E_FAIL;
  const std::string clsid = com::ToUtf8(request->pszClsid);
  // The song may hold several instances of the class: the first with a window answers.
  CPluginList& plugins = call.manager.Plugins();
  for (POSITION p = plugins.GetHeadPosition(); p;) {
    CPluginTable* entry = plugins.GetNext(p);
    if (entry->Info().clsid != clsid || !entry->Window()) continue;
    AnswerWindowRequest(*request, *entry, GetPluginApplication().MainFrame());
    return S_OK;
  }
  return E_FAIL;
}

HRESULT SetPluginWindow(ParameterCall& call) {
  auto* request = static_cast<MPPLUGINWINDOW*>(call.value);
  CPluginManager& manager = call.manager;
  IPluginWindows* frame = GetPluginApplication().MainFrame();
  switch (request->dwOperation) {
    case 1: {
      if (!request->pszClsid) return E_FAIL;
      const std::string clsid = com::ToUtf8(request->pszClsid);
      // An instance the song holds without a window (the engine's soft-synth host) is shown, as
      // the plug-in menu's Open shows it, rather than a second one loaded beside it.
      if (CPluginTable* held = manager.Plugins().FindByClsid(clsid); held && !held->Window()) {
        if (!manager.ActivatePlugin(held)) return E_FAIL;
        AnswerWindowRequest(*request, *held, frame);
        return S_OK;
      }
      const POSITION position = manager.OpenPluginByClsid(clsid, true, false);
      if (!position) return E_FAIL;
      AnswerWindowRequest(*request, *manager.Plugins().GetAt(position), frame);
      return S_OK;
    }
    case 2: {
      CPluginTable* entry = ListedEntry(manager, request->pEntry);
      return entry && entry->Window() && manager.ActivatePlugin(entry) ? S_OK : E_FAIL;
    }
    case 4: {
      CPluginTable* entry = ListedEntry(manager, request->pEntry);
      return entry && manager.ClosePlugin(entry) ? S_OK : E_FAIL;
    }
    case 8: {
      CPluginTable* entry = ListedEntry(manager, request->pEntry);
      WindowPlacement placement;
      if (!entry || !entry->Window() || !request->pRect || !frame ||
          !frame->GetPlacement(*entry, placement))
        return E_FAIL;
      placement.left = request->pRect->left;
      placement.top = request->pRect->top;
      placement.right = request->pRect->right;
      placement.bottom = request->pRect->bottom;
      return frame->SetPlacement(*entry, placement) ? S_OK : E_FAIL;
    }
    default: return E_FAIL;
  }
}

} // namespace pluginhost::access
