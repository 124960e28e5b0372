// Paints the pictures of the tests' resource bundle and writes them with the bundle's .qrc
// files: the module's own bundle and a resource library that overrides one picture.
//   pictures_make_test_bundle <folder>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <QTextStream>

#include <cstdio>

namespace {

bool Save(const QImage& image, const QString& path, const char* format) {
  QDir().mkpath(QFileInfo(path).path());
  return image.save(path, format);
}

bool WriteQrc(const QString& path, const QString& prefix, const QStringList& files) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  QTextStream out(&file);
  out << "<RCC><qresource prefix=\"" << prefix << "\">\n";
  for (const QString& name : files) out << "  <file>" << name << "</file>\n";
  out << "</qresource></RCC>\n";
  return true;
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: pictures_make_test_bundle <folder>\n");
    return 2;
  }
  const QString root = QString::fromLocal8Bit(argv[1]);

  // 1: a 6 x 1 strip of the key colour and its neighbours one step off in each channel, then
  //    white and a half-transparent key colour.
  QImage strip(6, 1, QImage::Format_ARGB32);
  strip.setPixel(0, 0, qRgba(200, 100, 50, 255));
  strip.setPixel(1, 0, qRgba(201, 100, 50, 255));
  strip.setPixel(2, 0, qRgba(200, 101, 50, 255));
  strip.setPixel(3, 0, qRgba(200, 100, 51, 255));
  strip.setPixel(4, 0, qRgba(255, 255, 255, 255));
  strip.setPixel(5, 0, qRgba(200, 100, 50, 128));
  // 2: an 8 x 4 picture, left half red, right half blue.
  QImage halves(8, 4, QImage::Format_ARGB32);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) halves.setPixel(x, y, x < 4 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
  // 3 (bitmap type): a 3 x 3 green bitmap.
  QImage green(3, 3, QImage::Format_RGB32);
  green.fill(qRgb(0, 255, 0));
  // The resource library's 2: a 2 x 2 yellow picture.
  QImage yellow(2, 2, QImage::Format_ARGB32);
  yellow.fill(qRgb(255, 255, 0));

  const bool ok = Save(strip, root + "/own/PNG/1", "PNG") && Save(halves, root + "/own/PNG/2", "PNG") &&
                  Save(green, root + "/own/BITMAP/3", "BMP") && Save(yellow, root + "/library/PNG/2", "PNG") &&
                  WriteQrc(root + "/library/library.qrc", "/", {"PNG/2"});
  return ok ? 0 : 1;
}
