#pragma once
// What the mixer window tests share: the offscreen application and the module's pictures (the
// test carries them under ":/Fadeboard") with the picture layer's session open.
#include "pluginsdk/CPluginModuleApp.h"
#include "pluginsdk/tests/TestApplication.h"
#include "shared/pictures/GdiPlusSession.h"

#include <QImage>
#include <QWidget>

namespace mixeruitest {

class ModuleResources {
 public:
  ModuleResources() : m_app("Fadeboard") {
    pluginsdktest::App();
    pictures::StartGdiPlus();
    pluginsdk::internal::InstallModuleApp(&m_app);
  }
  ~ModuleResources() {
    pluginsdk::internal::InstallModuleApp(nullptr);
    pictures::StopGdiPlus();
  }
  ModuleResources(const ModuleResources&) = delete;
  ModuleResources& operator=(const ModuleResources&) = delete;

 private:
  pluginsdk::CPluginModuleApp m_app;
};

/// What `widget` draws over a background of `fill`, without its own background.
inline QImage Rendered(QWidget& widget, QColor fill) {
  QImage image(widget.size(), QImage::Format_ARGB32);
  image.fill(fill);
  widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}

} // namespace mixeruitest
