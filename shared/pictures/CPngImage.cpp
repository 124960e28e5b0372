/*
 * Decodes pictures with QImage and draws them through the QPainter of a device context. A resource
 * is wrapped in a CResourceStream and goes through LoadFromStream; a file or another picture is
 * read directly, and each successful load ends in Hold. The Draw overloads reduce their arguments
 * step by step to the one with a full source and destination area, which does the checks and the
 * drawing. The loads and that Draw expect GdiPlusStarted() to hold, which is asserted in debug
 * builds only.
 */
#include "shared/pictures/CPngImage.h"

#include "shared/pictures/CResourceStream.h"
#include "shared/pictures/GdiPlusSession.h"

#include "platform/com/ComPtr.h"

#include <QByteArray>
#include <QFile>
#include <QPainter>
#include <QResource>
#include <QString>

#include <cassert>
#include <cstdint>
#include <new>

namespace pictures {

namespace {

// Pictures of pages and skins are small; a stream that goes on past this is no picture.
constexpr qsizetype kMaxPictureBytes = 64 * 1024 * 1024;

// Module "Skin", folder "Res", type "PNG" and id 65541 give ":/SkinRes/PNG/5", as only the low 16
// bits of the id are kept.
QString ResourcePath(const char* module, const char* folder, const char* typeName, UINT id) {
  return QStringLiteral(":/%1%2/%3/%4")
      .arg(QString::fromUtf8(module), QString::fromLatin1(folder), QString::fromUtf8(typeName))
      .arg(id & 0xFFFFu);
}

// Compares the pointer, not the text: the bitmap type is the number 2 in pointer form and must not
// be read as a string.
bool IsBitmapType(const char* type) { return type == BitmapResourceType(); }

// Maps every opaque pixel of exactly a key's colour to the key's opacity (the factor times
// 255, truncated, low 8 bits), on unpremultiplied pixels.
void ApplyColourKeys(QImage& image, const COLORALPHA* keys, int keyCount) {
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = line[x];
      // Pixels that are already translucent keep their opacity, even where the colour matches.
      if (qAlpha(pixel) != 255) continue;
      for (int k = 0; k < keyCount; ++k) {
        const COLORREF c = keys[k].colour;
        if (qRed(pixel) == GetRValue(c) && qGreen(pixel) == GetGValue(c) && qBlue(pixel) == GetBValue(c)) {
          // An alpha of 0.5 gives 127.5, stored as 127. The first matching key wins, so the order
          // of the table matters when a colour occurs twice.
          const int alpha = static_cast<int>(keys[k].alpha * 255.0f) & 0xFF;
          line[x] = qRgba(qRed(pixel), qGreen(pixel), qBlue(pixel), alpha);
          break;
        }
      }
    }
  }
}

} // namespace

const char* BitmapResourceType() {
  // The integer resource type 2, as a pointer that no string has.
  return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(2));
}

bool LoadResourceLibrary(const char* module, const char* folder) {
  if (!module || !folder) return false;
  const QString file = QStringLiteral("%1/%2Res.rcc").arg(QFile::decodeName(folder), QString::fromUtf8(module));
  if (!QFile::exists(file)) return false;
  // The root must match the "Res" form built by ResourcePath, or LoadFromResource will not find
  // the pictures of this library.
  return QResource::registerResource(file, QStringLiteral("/%1Res").arg(QString::fromUtf8(module)));
}

// Takes over the decoded image and turns a null one into FALSE, so the result always agrees with
// what the object holds.
BOOL CPngImage::Hold(QImage image) {
  m_image = std::move(image);
  return m_image.isNull() ? FALSE : TRUE;
}

void CPngImage::Release() { m_image = QImage(); }

int CPngImage::GetWidth() const { return m_image.width(); }
int CPngImage::GetHeight() const { return m_image.height(); }

BOOL CPngImage::LoadFromResource(const char* module, UINT id, const char* type) {
  assert(GdiPlusStarted());
  Release();
  if (!module || !type) return FALSE;
  // Replaces the number by its name before a path is built, since the type is read as text from
  // here on.
  const char* typeName = IsBitmapType(type) ? "BITMAP" : type;
  for (const char* folder : {"Res", ""}) {
    QResource resource(ResourcePath(module, folder, typeName, id));
    // Only a missing or empty resource leads on to the module's own bundle; one that is found but
    // cannot be decoded ends the search with FALSE.
    if (!resource.isValid() || resource.size() <= 0) continue;
    // An uncompressed resource is read in place; a compressed one is unpacked first.
    QByteArray unpacked;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(resource.data());
    std::size_t size = static_cast<std::size_t>(resource.size());
    if (resource.compressionAlgorithm() != QResource::NoCompression) {
      unpacked = resource.uncompressedData();
      bytes = reinterpret_cast<const std::uint8_t*>(unpacked.constData());
      size = static_cast<std::size_t>(unpacked.size());
    }
    auto* stream = new (std::nothrow) CResourceStream(bytes, size);
    if (!stream) return FALSE;
    // The stream points into resource or unpacked without a copy. Both are declared before hold
    // and so outlive it, and LoadFromStream has read everything by the time it returns.
    com::ComPtr<IStream> hold(stream);
    return LoadFromStream(hold.Get());
  }
  return FALSE;
}

BOOL CPngImage::LoadFromStream(IStream* stream) {
  assert(GdiPlusStarted());
  // Dropping the old picture first means that each failure exit below leaves the object empty.
  Release();
  if (!stream) return FALSE;
  QByteArray bytes;
  char chunk[16384];
  for (;;) {
    ULONG read = 0;
    const HRESULT hr = stream->Read(chunk, sizeof chunk, &read);
    if (FAILED(hr)) return FALSE;
    // The end is a read of no bytes, not a short one: 20000 bytes arrive as 16384, 3616 and then
    // 0. S_FALSE does not count as a failure, so it reaches this line.
    if (read == 0) break;
    // Tested before appending, so the buffer never grows past the limit; a stream of exactly that
    // size still passes.
    if (bytes.size() + static_cast<qsizetype>(read) > kMaxPictureBytes) return FALSE;
    bytes.append(chunk, static_cast<qsizetype>(read));
  }
  QImage image;
  if (!image.loadFromData(bytes)) return FALSE;
  return Hold(std::move(image));
}

BOOL CPngImage::LoadFromFile(const char* path) {
  assert(GdiPlusStarted());
  Release();
  if (!path) return FALSE;
  QImage image;
  if (!image.load(QFile::decodeName(path))) return FALSE;
  return Hold(std::move(image));
}

BOOL CPngImage::LoadFromImage(const CPngImage* source, const RECT* area) {
  assert(GdiPlusStarted());
  // The copy is taken before the old picture goes, so a picture may copy an area of itself.
  QImage copy;
  if (source && !source->m_image.isNull()) {
    if (!area) {
      copy = source->m_image.copy();
    } else {
      const QRect wanted(area->left, area->top, area->right - area->left, area->bottom - area->top);
      // QImage::copy fills parts outside the image with blank pixels instead of failing, so the
      // area is checked here.
      if (wanted.width() > 0 && wanted.height() > 0 && source->m_image.rect().contains(wanted))
        copy = source->m_image.copy(wanted);
    }
  }
  // A copy that stayed null replaces the old picture too, and Hold reports FALSE.
  return Hold(std::move(copy));
}

BOOL CPngImage::Draw(HDC dc, int dstX, int dstY, int dstWidth, int dstHeight, int srcX, int srcY, int srcWidth,
                     int srcHeight, float alpha, const COLORALPHA* keys, int keyCount) const {
  assert(GdiPlusStarted());
  if (!dc || !dc->painter || !dc->painter->isActive() || m_image.isNull()) return FALSE;
  if (dstWidth <= 0 || dstHeight <= 0 || srcWidth <= 0 || srcHeight <= 0) return FALSE;
  const int width = m_image.width();
  const int height = m_image.height();
  if (srcX < 0 || srcX >= width || srcY < 0 || srcY >= height) return FALSE;
  // Subtracting cannot overflow, as srcX + srcWidth could, because the line above has put srcX
  // inside the picture. With a width of 100 and srcX 90, a srcWidth of 10 passes and 11 is
  // refused.
  if (srcWidth > width - srcX || srcHeight > height - srcY) return FALSE;

  // Works on a separate copy, so the colour keys leave the held picture unchanged. ARGB32 gives
  // ApplyColourKeys the unpremultiplied 32-bit pixels it reads. The keys come before scaling,
  // since smoothing blends colours and would spoil an exact match.
  QImage area = m_image.copy(srcX, srcY, srcWidth, srcHeight).convertToFormat(QImage::Format_ARGB32);
  if (keys && keyCount > 0) ApplyColourKeys(area, keys, keyCount);

  QPainter& painter = *dc->painter;
  painter.save();
  // Multiplies with the opacity already set: 0.5 on the painter and an alpha of 0.5 draw at 0.25.
  // The save and restore keep this and the hint from affecting later drawing.
  if (alpha != 1.0f) painter.setOpacity(painter.opacity() * static_cast<qreal>(alpha));
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  painter.drawImage(QRect(dstX, dstY, dstWidth, dstHeight), area);
  painter.restore();
  return TRUE;
}

BOOL CPngImage::Draw(HDC dc, int dstX, int dstY, int dstWidth, int dstHeight, int srcX, int srcY, float alpha,
                     const COLORALPHA* keys, int keyCount) const {
  // A start at or beyond the right or bottom edge leaves a size of 0 or less, which the full Draw
  // refuses.
  return Draw(dc, dstX, dstY, dstWidth, dstHeight, srcX, srcY, GetWidth() - srcX, GetHeight() - srcY, alpha,
              keys, keyCount);
}

BOOL CPngImage::Draw(HDC dc, int dstX, int dstY, int dstWidth, int dstHeight, float alpha,
                     const COLORALPHA* keys, int keyCount) const {
  return Draw(dc, dstX, dstY, dstWidth, dstHeight, 0, 0, GetWidth(), GetHeight(), alpha, keys, keyCount);
}

BOOL CPngImage::Draw(HDC dc, int dstX, int dstY, float alpha, const COLORALPHA* keys, int keyCount) const {
  return Draw(dc, dstX, dstY, GetWidth(), GetHeight(), 0, 0, GetWidth(), GetHeight(), alpha, keys, keyCount);
}

BOOL CPngImage::Draw(HDC dc, float alpha, const COLORALPHA* keys, int keyCount) const {
  return Draw(dc, 0, 0, alpha, keys, keyCount);
}

BOOL CPngImage::Draw(HDC dc, const RECT* dst, const RECT* src, float alpha, const COLORALPHA* keys,
                     int keyCount) const {
  if (!dst || !src) return FALSE;
  // Right and bottom are exclusive, so 10 to 30 is 20 wide; a reversed rectangle gives a negative
  // size and is refused.
  return Draw(dc, dst->left, dst->top, dst->right - dst->left, dst->bottom - dst->top, src->left, src->top,
              src->right - src->left, src->bottom - src->top, alpha, keys, keyCount);
}

BOOL CPngImage::Draw(HDC dc, const RECT* dst, const POINT* srcOrigin, float alpha, const COLORALPHA* keys,
                     int keyCount) const {
  if (!dst || !srcOrigin) return FALSE;
  return Draw(dc, dst->left, dst->top, dst->right - dst->left, dst->bottom - dst->top, srcOrigin->x,
              srcOrigin->y, alpha, keys, keyCount);
}

BOOL CPngImage::Draw(HDC dc, const RECT* dst, float alpha, const COLORALPHA* keys, int keyCount) const {
  if (!dst) return FALSE;
  return Draw(dc, dst->left, dst->top, dst->right - dst->left, dst->bottom - dst->top, alpha, keys, keyCount);
}

BOOL CPngImage::Draw(HDC dc, const POINT* at, float alpha, const COLORALPHA* keys, int keyCount) const {
  if (!at) return FALSE;
  return Draw(dc, at->x, at->y, alpha, keys, keyCount);
}

} // namespace pictures
