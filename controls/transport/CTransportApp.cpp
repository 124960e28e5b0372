/*
 * Sets up the module's document template and completes the frames made by the base class by giving
 * their panel view its initial update.
 */
#include "controls/transport/CTransportApp.h"

#include "controls/transport/CDeckbarView.h"
#include "controls/transport/CMainFrame.h"
#include "controls/transport/DeckbarIds.h"

namespace transport {

CTransportApp::CTransportApp() : CBaseCtrlApp(kDeckbarModule) {}

std::string CTransportApp::GetResourceDllName() { return DeckbarString(kStrResourceLibrary); }

void CTransportApp::CreateTemplate() {
  CreateDocTemplate(kDeckbarTemplate, &CreateFrameOf<CMainFrame>, &CDeckbarView::CreateIn);
}

CBaseFrame* CTransportApp::CreateFrame(QWidget* parent, CBaseDoc* document) {
  CBaseFrame* frame = CBaseCtrlApp::CreateFrame(parent, document);
  // Without a frame, or with an active view of another type, the update is skipped and the base's
  // result is still returned.
  if (auto* view = frame ? dynamic_cast<CDeckbarView*>(frame->GetActiveView()) : nullptr) view->OnInitialUpdate();
  return frame;
}

} // namespace transport
