#pragma once
// What the chord-form window tests share: the offscreen application, the module's resources
// (the test carries the module's bundle under ":/Fretchart", and bundles with an item left out
// under other names) and button timers on a clock the test moves.
#include "plugins/chordform/ui/ChordFormSkin.h"
#include "plugins/chordform/ui/ImageButtons.h"
#include "pluginsdk/CPluginModuleApp.h"
#include "pluginsdk/tests/TestApplication.h"
#include "shared/timers/WidgetTimer.h"

#include <memory>
#include <string>

namespace chordformtest {

/// Makes the module application `moduleName` current for the scope: its bundle is the one
/// the test carries under ":/<moduleName>" (none for a name without a bundle).
class ModuleResources {
 public:
  explicit ModuleResources(std::string moduleName = "Fretchart") : m_app(std::move(moduleName)) {
    pluginsdktest::App();
    pluginsdk::internal::InstallModuleApp(&m_app);
  }
  ~ModuleResources() { pluginsdk::internal::InstallModuleApp(nullptr); }
  ModuleResources(const ModuleResources&) = delete;
  ModuleResources& operator=(const ModuleResources&) = delete;

 private:
  pluginsdk::CPluginModuleApp m_app;
};

/// A reference on the module's skin for the scope (the module's resources current first).
class SkinReference {
 public:
  SkinReference() : loaded(chordform::AcquireSkin()) {}
  ~SkinReference() {
    if (loaded) chordform::ReleaseSkin();
  }
  SkinReference(const SkinReference&) = delete;
  SkinReference& operator=(const SkinReference&) = delete;

  const bool loaded;
};

/// Buttons made in the scope repeat on `clock`.
class ButtonClock {
 public:
  ButtonClock() {
    chordform::SetButtonTimerFactory([this] { return std::make_unique<timers::ManualTimer>(clock); });
  }
  ~ButtonClock() { chordform::SetButtonTimerFactory(nullptr); }
  ButtonClock(const ButtonClock&) = delete;
  ButtonClock& operator=(const ButtonClock&) = delete;

  timers::ManualClock clock;
};

} // namespace chordformtest
