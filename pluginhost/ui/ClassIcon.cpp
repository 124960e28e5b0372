#include "pluginhost/ui/ClassIcon.h"

#include "pluginhost/RegistryReaders.h"

#include <QImageReader>

namespace pluginui {

QIcon RegisteredClassIcon(const std::string& clsid) {
  std::string value;
  if (!pluginhost::ReadRegistryString(HKEY_CLASSES_ROOT, "CLSID\\" + clsid + "\\DefaultIcon",
                                      value))
    return {};
  const std::size_t comma = value.find(',');
  if (comma == std::string::npos) return {};
  bool ok = false;
  const int index = QString::fromStdString(value.substr(comma + 1)).trimmed().toInt(&ok);
  if (!ok || index < 0) return {};
  QImageReader reader(QString::fromStdString(value.substr(0, comma)));
  if (index > 0 && !reader.jumpToImage(index)) return {};
  const QImage image = reader.read();
  return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

} // namespace pluginui
