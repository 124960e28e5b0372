#pragma once
// CBaseCtrlApp: the module object of a control whose panel is built like a plug-in: it loads
// the module's resource library ("<module>Res.rcc", as plug-in modules do), owns one document
// template and creates the panel's frame, with its view, inside any control's window.
//
// Start-up runs InitInstance: the resource library, then the template the concrete module
// makes in CreateTemplate; start-up fails without a template. [UI thread]

#include "controls/transport/CMultiDocTemplate.h"
#include "pluginsdk/CPluginModuleApp.h"

#include <memory>
#include <string>

namespace transport {

class CBaseDoc;
class CBaseFrame;

class CBaseCtrlApp : public pluginsdk::CPluginModuleApp {
 public:
  explicit CBaseCtrlApp(std::string moduleName);
  ~CBaseCtrlApp() override;

  /// The resource library, then CreateTemplate; false when no template was made.
  bool InitInstance() override;
  /// DeleteDocTemplate, then the library goes.
  int ExitInstance() override;
  /// GetResourceDllName: plug-in modules and controls name their library the same way.
  std::string GetResourceModuleName() override { return GetResourceDllName(); }

  /// Lists `document` with the template; FALSE without a template.
  virtual BOOL AddDocument(CBaseDoc* document);
  /// The panel's frame, with its view of `document`, filling `parent`'s client area and
  /// shown; `document` joins the template. Null without a template or a parent, or when the
  /// template made no frame.
  virtual CBaseFrame* CreateFrame(QWidget* parent, CBaseDoc* document);
  /// Replaces the template by a new one (InitApplication runs before the first only).
  virtual CMultiDocTemplate* CreateDocTemplate(unsigned resourceId, FrameClass frameClass,
                                               ViewClass viewClass);
  virtual void DeleteDocTemplate();
  /// The file name of the resource library; the base answers "" (none).
  virtual std::string GetResourceDllName() { return {}; }

  CMultiDocTemplate* GetDocTemplate() const { return m_pDocTemplate.get(); }

 protected:
  /// Makes the module's template (CreateDocTemplate); the base makes none.
  virtual void CreateTemplate() {}
  /// The framework application's one-time preparation, before the first template.
  virtual void InitApplication() {}

 private:
  std::unique_ptr<CMultiDocTemplate> m_pDocTemplate;
  bool m_applicationInitialised = false;
};

} // namespace transport
