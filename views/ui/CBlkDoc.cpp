/*
 * Passes the master-track plug-in's requests on to the player client's own calls and its views,
 * and turns the results into the form the plug-in interface expects.
 */
#include "views/ui/CBlkDoc.h"

#include "player/client/CMPmsg.h"

namespace views {

using pluginclients::CPlugDoc;
IMPLEMENT_DYNCREATE(CBlkDoc, CPlugDoc)

CBlkDoc::~CBlkDoc() {
  if (m_attached) RemoveView(m_attached);
}

// Meant for one view: a second call would replace the remembered one, and the destructor takes
// only that one off the list.
void CBlkDoc::AttachView(pluginclients::IClientView* view) {
  m_attached = view;
  AddView(view);
}

int CBlkDoc::ViewSignal(BYTE value) {
  // The hint lives on the stack, so a view must copy what it wants to keep.
  pluginclients::CMPmsg hint;
  hint.Msg().guidType = MPMSG_VIEW_INTERNAL;
  hint.Msg().dwValue = value;
  UpdateAllViews(nullptr, kBlockDocStateHint, &hint);
  return 1;
}

HRESULT CBlkDoc::QueryOwnerInterface(REFIID iid, void** object) {
  return QueryHostInterface(iid, object);
}

HRESULT CBlkDoc::OutputEvent(tagMPEVENT* event, _MPASYNC_MODE mode) {
  return Output(event, mode) ? S_OK : E_FAIL;
}

void CBlkDoc::SendToViews(UINT message, WPARAM wParam, LPARAM lParam) {
  for (pluginclients::IClientView* view : Views())
    sys::SendMessage(view->MessageWindow(), message, wParam, lParam);
}

LONG CBlkDoc::AskViews(UINT message, WPARAM wParam) {
  if (message == pluginclients::kMsgViewQueryA) return QueryA(wParam);
  if (message == pluginclients::kMsgViewQueryB) return QueryB(wParam);
  return -1;
}

// True each time, as ViewSignal returns a fixed 1.
bool CBlkDoc::BroadcastValue(BYTE value) { return ViewSignal(value) == 1; }

bool CBlkDoc::WriteStatusText(DWORD pane, const std::string& text) {
  return StatusText(static_cast<int>(pane), text);
}

} // namespace views
