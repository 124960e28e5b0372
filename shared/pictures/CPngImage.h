#pragma once
// CPngImage: one decoded picture that draws any area of itself into any rectangle of a device
// context, with a constant alpha and colour keys (pixels of exactly one opaque colour drawn
// with their own opacity). Every load releases the picture held first; a failed load leaves the
// object empty. Pictures come from a module's resource bundle, a stream, a file or another
// picture. [UI thread]

#include "shared/pictures/DeviceContext.h"

#include "platform/com/Stream.h"

#include <QImage>

namespace pictures {

/// One entry of a colour-key table: pixels of exactly `colour` (opaque) get opacity `alpha`.
struct COLORALPHA {
  COLORREF colour = 0;
  float alpha = 1.0f;  ///< 0.0 invisible .. 1.0 unchanged
};

/// The resource type name of pictures; the predefined bitmap type is `BitmapResourceType()`.
inline constexpr const char* kPngResourceType = "PNG";
/// The predefined bitmap resource type (integer type 2), looked up under "BITMAP".
const char* BitmapResourceType();

class CPngImage {
 public:
  CPngImage() = default;
  virtual ~CPngImage() = default;
  CPngImage(const CPngImage&) = delete;
  CPngImage& operator=(const CPngImage&) = delete;

  /// Loads picture `id` (its low 16 bits) of `type` from `module`'s resource bundle: first
  /// ":/<module>Res/<type>/<id>" (a resource library registered with LoadResourceLibrary), then
  /// ":/<module>/<type>/<id>" (the module's own bundle). FALSE and empty when not found or not
  /// decodable.
  BOOL LoadFromResource(const char* module, UINT id, const char* type);
  /// Decodes the bytes from the stream's position to its end (the format is recognised from
  /// the data). A null stream leaves the object empty.
  BOOL LoadFromStream(IStream* stream);
  /// Decodes the file at `path` (file-system bytes). A null path leaves the object empty.
  BOOL LoadFromFile(const char* path);
  /// Copies `area` (null: all) of `source`. An area that is empty or reaches outside the
  /// source, a null source or an empty one leaves the object empty.
  BOOL LoadFromImage(const CPngImage* source, const RECT* area);
  /// Drops the picture.
  void Release();

  /// Size in pixels; 0 when empty.
  int GetWidth() const;
  int GetHeight() const;
  /// The decoded picture (null when empty), for callers that need its pixels.
  const QImage& Image() const { return m_image; }

  /// Draws the source area, scaled, into the destination rectangle. FALSE, drawing nothing,
  /// without an active context or picture, with a size not above 0, or with a source area not
  /// inside the picture (an area may end exactly at the right or bottom edge). `alpha` other
  /// than exactly 1.0 scales the opacity; `keys` (with `keyCount` > 0) are colour keys.
  BOOL Draw(HDC dc, int dstX, int dstY, int dstWidth, int dstHeight, int srcX, int srcY, int srcWidth,
            int srcHeight, float alpha = 1.0f, const COLORALPHA* keys = nullptr, int keyCount = 0) const;
  /// From (srcX, srcY) to the picture's right and bottom edges, into the rectangle.
  BOOL Draw(HDC dc, int dstX, int dstY, int dstWidth, int dstHeight, int srcX, int srcY,
            float alpha = 1.0f, const COLORALPHA* keys = nullptr, int keyCount = 0) const;
  /// The whole picture stretched into the rectangle.
  BOOL Draw(HDC dc, int dstX, int dstY, int dstWidth, int dstHeight, float alpha = 1.0f,
            const COLORALPHA* keys = nullptr, int keyCount = 0) const;
  /// The whole picture at its natural size at (dstX, dstY).
  BOOL Draw(HDC dc, int dstX, int dstY, float alpha = 1.0f, const COLORALPHA* keys = nullptr,
            int keyCount = 0) const;
  /// The whole picture at its natural size at the origin.
  BOOL Draw(HDC dc, float alpha = 1.0f, const COLORALPHA* keys = nullptr, int keyCount = 0) const;
  /// Source rectangle into destination rectangle.
  BOOL Draw(HDC dc, const RECT* dst, const RECT* src, float alpha = 1.0f,
            const COLORALPHA* keys = nullptr, int keyCount = 0) const;
  /// From `srcOrigin` to the picture's right and bottom edges, into the rectangle.
  BOOL Draw(HDC dc, const RECT* dst, const POINT* srcOrigin, float alpha = 1.0f,
            const COLORALPHA* keys = nullptr, int keyCount = 0) const;
  /// The whole picture into the rectangle.
  BOOL Draw(HDC dc, const RECT* dst, float alpha = 1.0f, const COLORALPHA* keys = nullptr,
            int keyCount = 0) const;
  /// The whole picture at its natural size at the point.
  BOOL Draw(HDC dc, const POINT* at, float alpha = 1.0f, const COLORALPHA* keys = nullptr,
            int keyCount = 0) const;

 private:
  BOOL Hold(QImage image);

  QImage m_image;
};

/// Registers `<folder>/<module>Res.rcc`, the framework's resource library of `module`, so that
/// its pictures are found before the module's own. FALSE when there is none. [UI thread]
bool LoadResourceLibrary(const char* module, const char* folder);

} // namespace pictures
