/*
 * Finds a plug-in module's strings and pictures among the Qt resources, first in a separate
 * resource library beside the module, then under the module's own name. InitInstance registers
 * that library and must run before lookups can see it; ExitInstance unregisters it. ResourcePath
 * makes the choice for both loaders. The application object itself is reached through a pointer
 * that InstallModuleApp sets and ModuleApp returns.
 */
#include "pluginsdk/CPluginModuleApp.h"

#include <QFile>
#include <QResource>

#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <utility>

namespace pluginsdk {

namespace {

// Compiled into each module with hidden visibility: every module has its own.
CPluginModuleApp* g_moduleApp = nullptr;

void AddressInThisModule() {}

QString RootPath(const QString& root, const QString& type, UINT id) {
  return QStringLiteral(":/%1/%2/%3").arg(root, type).arg(id);
}

} // namespace

CPluginModuleApp* ModuleApp() { return g_moduleApp; }

void internal::InstallModuleApp(CPluginModuleApp* app) { g_moduleApp = app; }

CPluginModuleApp::CPluginModuleApp(std::string moduleName) : m_moduleName(std::move(moduleName)) {}

CPluginModuleApp::~CPluginModuleApp() = default;

std::string CPluginModuleApp::GetResourceModuleName() { return {}; }

std::string CPluginModuleApp::ModuleFolder() const {
  Dl_info info{};
  // dladdr maps the address of a function compiled into this module to the module's file, so the
  // folder is the plug-in's and not that of the host's executable.
  if (!dladdr(reinterpret_cast<const void*>(&AddressInThisModule), &info) || !info.dli_fname)
    return {};
  char resolved[PATH_MAX];
  const std::string path = realpath(info.dli_fname, resolved) ? resolved : info.dli_fname;
  const std::size_t cut = path.find_last_of('/');
  return cut == std::string::npos ? std::string(".") : path.substr(0, cut);
}

bool CPluginModuleApp::InitInstance() {
  const std::string name = GetResourceModuleName();
  // A library already registered is not registered again. A missing one is no error either: the
  // answer is still true, and lookups use the module's own resources.
  if (name.empty() || !m_library.isEmpty()) return true;
  const QString file = QFile::decodeName((ModuleFolder() + "/" + name).c_str());
  QString root = QFile::decodeName(name.c_str());
  // A library "Texts.rcc" is registered under "/Texts", so its picture 5 is found at
  // ":/Texts/PNG/5".
  if (root.endsWith(QStringLiteral(".rcc"))) root.chop(4);
  if (!QFile::exists(file) || !QResource::registerResource(file, QLatin1Char('/') + root))
    return true;
  m_library = file;
  m_libraryRoot = root;
  return true;
}

int CPluginModuleApp::ExitInstance() {
  // Qt needs the same file and root as at registration, which is why both are kept.
  if (!m_library.isEmpty()) QResource::unregisterResource(m_library, QLatin1Char('/') + m_libraryRoot);
  m_library.clear();
  m_libraryRoot.clear();
  return 0;
}

QString CPluginModuleApp::ResourcePath(const QString& type, UINT id) const {
  if (!m_libraryRoot.isEmpty()) {
    // The choice is made per item, so a library may hold just some of them.
    const QString path = RootPath(m_libraryRoot, type, id);
    if (QFile::exists(path)) return path;
  }
  const QString own = RootPath(QString::fromStdString(m_moduleName), type, id);
  return QFile::exists(own) ? own : QString();
}

QString CPluginModuleApp::LoadString(UINT id) const {
  QFile file(ResourcePath(QStringLiteral("STRING"), id));
  if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

QImage CPluginModuleApp::LoadPicture(UINT id) const {
  const QString path = ResourcePath(QStringLiteral("PNG"), id);
  return path.isEmpty() ? QImage() : QImage(path);
}

} // namespace pluginsdk
