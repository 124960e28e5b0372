/*
 * Owns a control module's single document template and builds panel frames from it. Start-up has
 * the concrete module make the template, each CreateFrame call draws on it, and shutdown drops it.
 */
#include "controls/transport/CBaseCtrlApp.h"

#include "controls/transport/CBaseDoc.h"
#include "controls/transport/CBaseFrame.h"

#include <QWidget>

#include <new>

namespace transport {

CBaseCtrlApp::CBaseCtrlApp(std::string moduleName) : CPluginModuleApp(std::move(moduleName)) {}

CBaseCtrlApp::~CBaseCtrlApp() = default;

bool CBaseCtrlApp::InitInstance() {
  CPluginModuleApp::InitInstance();
  CreateTemplate();
  return m_pDocTemplate != nullptr;
}

int CBaseCtrlApp::ExitInstance() {
  DeleteDocTemplate();
  return CPluginModuleApp::ExitInstance();
}

BOOL CBaseCtrlApp::AddDocument(CBaseDoc* document) {
  if (!m_pDocTemplate) return FALSE;
  m_pDocTemplate->AddDocument(document);
  return TRUE;
}

CMultiDocTemplate* CBaseCtrlApp::CreateDocTemplate(unsigned resourceId, FrameClass frameClass,
                                                   ViewClass viewClass) {
  // An existing template means preparation has already run, so only the empty case tests the flag,
  // which stops a repeat after DeleteDocTemplate. The old template is destroyed before its
  // successor is made.
  if (m_pDocTemplate) {
    DeleteDocTemplate();
  } else if (!m_applicationInitialised) {
    InitApplication();
    m_applicationInitialised = true;
  }
  // A failed allocation leaves null here, which InitInstance turns into a failed start-up.
  m_pDocTemplate.reset(new (std::nothrow) CMultiDocTemplate(resourceId, frameClass, viewClass));
  return m_pDocTemplate.get();
}

void CBaseCtrlApp::DeleteDocTemplate() { m_pDocTemplate.reset(); }

CBaseFrame* CBaseCtrlApp::CreateFrame(QWidget* parent, CBaseDoc* document) {
  if (!m_pDocTemplate || !parent) return nullptr;
  if (document) AddDocument(document);
  CBaseFrame* frame = m_pDocTemplate->CreateNewFrame(parent, document);
  if (!frame) return nullptr;
  // A plain child window: no menu, no border, at the parent's origin with its client size.
  frame->setWindowFlags(Qt::Widget);
  frame->setParent(parent);
  frame->setGeometry(0, 0, parent->width(), parent->height());
  // Changing a widget's flags or parent can hide it, so showing comes last.
  frame->show();
  return frame;
}

} // namespace transport
