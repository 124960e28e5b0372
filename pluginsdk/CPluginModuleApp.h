#pragma once
// CPluginModuleApp: the application object of a plug-in module. At module load it registers
// the module's resource library, a binary Qt resource file named by GetResourceModuleName
// ("<module>Res.rcc" by convention) in the module's own folder, under the resource root
// ":/<module>Res"; at unload it unregisters it. The module's own, compiled-in bundle sits
// under ":/<module>" (qt_add_resources with PREFIX /<module>). Lookups try the library first,
// so its pictures and strings replace the module's own; without a library the module's serve.
//
// Resources are files named "<type>/<id>" in either root: pictures "PNG/<id>" (what
// pictures::CPngImage::LoadFromResource reads) and strings "STRING/<id>" (UTF-8 text).
//
// A module declares its application once, at namespace scope:
//   class SampleApp : public pluginsdk::CPluginModuleApp { ... };
//   ZOLM_PLUGIN_APP(SampleApp)
// and reaches it with pluginsdk::ModuleApp(). [UI thread, module load and unload]

#include "platform/com/WinTypes.h"

#include <QImage>
#include <QString>

#include <string>

namespace pluginsdk {

class CPluginModuleApp {
 public:
  /// `moduleName` names the module's bundle roots (":/<module>", ":/<module>Res").
  explicit CPluginModuleApp(std::string moduleName);
  virtual ~CPluginModuleApp();
  CPluginModuleApp(const CPluginModuleApp&) = delete;
  CPluginModuleApp& operator=(const CPluginModuleApp&) = delete;

  /// Registers the resource library from the module's folder when GetResourceModuleName names
  /// one and it exists; a missing or unreadable library leaves the module's own resources in
  /// force. True (the module's start cannot fail here).
  virtual bool InitInstance();
  /// Unregisters the library registered by InitInstance; 0.
  virtual int ExitInstance();
  /// The file name of the resource library; the base answers "" (no library). Plug-ins answer
  /// their module name followed by "Res.rcc".
  virtual std::string GetResourceModuleName();

  const std::string& ModuleName() const { return m_moduleName; }
  /// The folder of the module file that holds this application.
  std::string ModuleFolder() const;
  /// The path of the registered resource library, or "" when none is registered.
  const QString& ResourceLibrary() const { return m_library; }

  /// The resource path of `type`/`id`: the library's when it has one, else the module's, else
  /// an empty string.
  QString ResourcePath(const QString& type, UINT id) const;
  /// String `id` of the string table; empty when there is none.
  QString LoadString(UINT id) const;
  /// Picture `id` ("PNG"); null when there is none.
  QImage LoadPicture(UINT id) const;

 private:
  std::string m_moduleName;
  QString m_library;  ///< the registered .rcc file
  QString m_libraryRoot;
};

/// The application object of this module, or null before ZOLM_PLUGIN_APP's object exists.
CPluginModuleApp* ModuleApp();

namespace internal {

/// Makes `app` the module's application (null: none).
void InstallModuleApp(CPluginModuleApp* app);

/// Holds a module's application for the module's lifetime: InitInstance when the module's
/// static objects are made, ExitInstance when they go.
template <class App>
class ModuleAppHolder {
 public:
  ModuleAppHolder() {
    InstallModuleApp(&m_app);
    m_app.InitInstance();
  }
  ~ModuleAppHolder() {
    m_app.ExitInstance();
    InstallModuleApp(nullptr);
  }

 private:
  App m_app;
};

} // namespace internal

} // namespace pluginsdk

/// Defines the module's application object of class `AppClass` (a CPluginModuleApp with a
/// default constructor). Use once per module, at namespace scope.
#define ZOLM_PLUGIN_APP(AppClass) \
  [[maybe_unused]] static ::pluginsdk::internal::ModuleAppHolder<AppClass> g_zolmPluginApp;
