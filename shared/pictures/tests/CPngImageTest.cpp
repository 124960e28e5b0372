/*
 * Checks how pictures are loaded, copied and drawn, using the small bundle of test pictures and
 * images built in memory. Loading is judged by size and sample pixels, since each test picture has
 * its own width or colour. Drawing goes through a Canvas, a transparent image with a painter and a
 * device context over it, so an untouched pixel shows as alpha 0. Picture 2, used by most tests,
 * is 8 x 4 with a red left half and a blue right half.
 */
#include "shared/pictures/CPngImage.h"

#include "platform/storage/MemoryStream.h"

#include <QBuffer>
#include <QPainter>
#include <QResource>
#include <gtest/gtest.h>

#include <memory>

using namespace pictures;

namespace {

constexpr const char* kModule = "TestPics";

/// A transparent target with a painter and device context over it.
struct Canvas {
  // Declared before the painter so that it is destroyed after it: the painter is still active on
  // this image when a Canvas goes away.
  QImage target;
  QPainter painter;
  DeviceContext dc;
  explicit Canvas(int width = 16, int height = 8) : target(width, height, QImage::Format_ARGB32) {
    target.fill(Qt::transparent);
    painter.begin(&target);
    dc.painter = &painter;
  }
  // Ends painting before the pixel is read, then begins again on the same painter object, so the
  // pointer in `dc` stays valid and a test can go on drawing. Beginning again resets the painter's
  // settings to their defaults.
  QRgb At(int x, int y) {
    painter.end();
    const QRgb pixel = target.pixel(x, y);
    painter.begin(&target);
    return pixel;
  }
};

QByteArray PngBytes(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

com::ComPtr<IStream> StreamOf(const QByteArray& bytes) {
  com::ComPtr<IStream> stream;
  EXPECT_EQ(storage::CreateMemoryStream(stream.Put()), S_OK);
  EXPECT_EQ(stream->Write(bytes.constData(), static_cast<ULONG>(bytes.size()), nullptr), S_OK);
  // Writing leaves the position behind the last byte; without this step a load would start at the
  // end and find nothing.
  EXPECT_EQ(stream->Seek(0, STREAM_SEEK_SET, nullptr), S_OK);
  return stream;
}

} // namespace

// Widths tell the sources apart: the module's pictures 1 and 2 are 6 and 8 pixels wide, while the
// library's own picture 2 is 2 wide.
TEST(CPngImage, LoadsFromTheResourceLibraryFirstThenTheModule) {
  CPngImage picture;
  EXPECT_TRUE(picture.LoadFromResource(kModule, 1, kPngResourceType));
  EXPECT_EQ(picture.GetWidth(), 6);
  EXPECT_TRUE(picture.LoadFromResource(kModule, 0x10000 + 2, kPngResourceType));  // low 16 bits
  EXPECT_EQ(picture.GetWidth(), 8);
  EXPECT_TRUE(picture.LoadFromResource(kModule, 3, BitmapResourceType()));
  EXPECT_EQ(picture.Image().pixel(1, 1), qRgb(0, 255, 0));

  ASSERT_TRUE(LoadResourceLibrary(kModule, PICTURES_TEST_BUNDLE));
  EXPECT_TRUE(picture.LoadFromResource(kModule, 2, kPngResourceType));
  EXPECT_EQ(picture.GetWidth(), 2);  // the library's picture replaces the module's
  EXPECT_TRUE(picture.LoadFromResource(kModule, 1, kPngResourceType));
  EXPECT_EQ(picture.GetWidth(), 6);  // what the library lacks still comes from the module
  // The same folder was accepted for kModule above, so it is the module name that makes this call
  // fail.
  EXPECT_FALSE(LoadResourceLibrary("NoSuchModule", PICTURES_TEST_BUNDLE));
  // The library stays registered for the process; the other tests expect the module's pictures.
  EXPECT_TRUE(QResource::unregisterResource(QString(PICTURES_TEST_BUNDLE) + "/TestPicsRes.rcc",
                                            QStringLiteral("/TestPicsRes")));
}

// A successful load comes before each group of failures, so a size of 0 afterwards shows that the
// old picture was dropped and not merely that none was ever there.
TEST(CPngImage, AFailedLoadEmptiesAPictureThatHeldOne) {
  CPngImage picture;
  ASSERT_TRUE(picture.LoadFromResource(kModule, 2, kPngResourceType));
  EXPECT_FALSE(picture.LoadFromResource(kModule, 99, kPngResourceType));
  EXPECT_EQ(picture.GetWidth(), 0);

  ASSERT_TRUE(picture.LoadFromResource(kModule, 2, kPngResourceType));
  static const char kTruncated[] = "\x89PNG\r\n\x1a\n garbage";  // a signature, then no chunks
  // The length leaves out the literal's terminating null. The temporary stream lives until the end
  // of the whole expression, so the raw pointer is valid during the load.
  EXPECT_FALSE(picture.LoadFromStream(StreamOf(QByteArray(kTruncated, sizeof kTruncated - 1)).Get()));
  EXPECT_EQ(picture.GetHeight(), 0);

  ASSERT_TRUE(picture.LoadFromResource(kModule, 2, kPngResourceType));
  EXPECT_FALSE(picture.LoadFromStream(nullptr));
  EXPECT_FALSE(picture.LoadFromFile("/nonexistent/picture.png"));
  EXPECT_FALSE(picture.LoadFromFile(nullptr));
  EXPECT_EQ(picture.GetWidth(), 0);
}

TEST(CPngImage, LoadsFromAStreamsPositionAndFromAFile) {
  QImage image(5, 3, QImage::Format_ARGB32);
  image.fill(qRgba(10, 20, 30, 255));
  // Four bytes stand before the PNG signature. The load can succeed only if it reads from the
  // stream's current position, 4, and does not go back to the start.
  QByteArray bytes = QByteArray("skip") + PngBytes(image);
  com::ComPtr<IStream> stream = StreamOf(bytes);
  ASSERT_EQ(stream->Seek(4, STREAM_SEEK_SET, nullptr), S_OK);
  CPngImage picture;
  ASSERT_TRUE(picture.LoadFromStream(stream.Get()));
  EXPECT_EQ(picture.Image().pixel(4, 2), qRgba(10, 20, 30, 255));

  // The file name has no extension, so it cannot tell the format.
  const std::string path = std::string(PICTURES_TEST_BUNDLE) + "/own/PNG/2";
  ASSERT_TRUE(picture.LoadFromFile(path.c_str()));
  EXPECT_EQ(picture.GetWidth(), 8);
}

TEST(CPngImage, CopiesAnAreaInsideTheSourceOnly) {
  CPngImage source;
  ASSERT_TRUE(source.LoadFromResource(kModule, 2, kPngResourceType));
  CPngImage copy;
  // Right and bottom are exclusive: columns 4 to 7 and rows 0 to 3, which is the blue half. The
  // `outside` area below reaches one column further and is refused as a whole, not clipped.
  const RECT right{4, 0, 8, 4};
  ASSERT_TRUE(copy.LoadFromImage(&source, &right));
  EXPECT_EQ(copy.GetWidth(), 4);
  EXPECT_EQ(copy.Image().pixel(0, 0), qRgb(0, 0, 255));
  const RECT outside{4, 0, 9, 4};
  EXPECT_FALSE(copy.LoadFromImage(&source, &outside));
  EXPECT_EQ(copy.GetWidth(), 0);
  ASSERT_TRUE(copy.LoadFromImage(&source, nullptr));
  EXPECT_EQ(copy.GetWidth(), 8);
  EXPECT_FALSE(copy.LoadFromImage(nullptr, nullptr));
  // A picture may take an area of itself.
  ASSERT_TRUE(source.LoadFromImage(&source, &right));
  EXPECT_EQ(source.GetWidth(), 4);
}

// An area fits when start plus size is at most the picture's 8 x 4. For example, row 1 with height
// 3 ends at 4 and is drawn, while height 4 would end at 5 and is refused.
TEST(CPngImage, SourceAreaMayEndAtTheEdgeButNotBeyond) {
  CPngImage picture;
  ASSERT_TRUE(picture.LoadFromResource(kModule, 2, kPngResourceType));
  struct Row {
    int srcX, srcY, srcWidth, srcHeight;
    BOOL expected;
  };
  const Row rows[] = {
      {4, 0, 4, 4, TRUE},   // ends exactly at the right edge
      {4, 0, 5, 4, FALSE},  // one pixel more
      {0, 1, 8, 3, TRUE},
      {0, 1, 8, 4, FALSE},
      {8, 0, 1, 1, FALSE},  // starts at the width
      {-1, 0, 2, 2, FALSE},
      {0, 0, 0, 4, FALSE},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.srcX << "," << row.srcY << " " << row.srcWidth << "x" << row.srcHeight);
    // A new canvas for each row, so that a pixel painted by an earlier row cannot pass for this
    // one's. The target is 4 x 4 at the origin, so (1, 1) is opaque only if something was drawn.
    Canvas canvas;
    EXPECT_EQ(picture.Draw(&canvas.dc, 0, 0, 4, 4, row.srcX, row.srcY, row.srcWidth, row.srcHeight), row.expected);
    EXPECT_EQ(qAlpha(canvas.At(1, 1)), row.expected ? 255 : 0);
  }
  Canvas canvas;
  EXPECT_FALSE(picture.Draw(nullptr, 0, 0));
  EXPECT_FALSE(picture.Draw(&canvas.dc, 0, 0, 0, 4));
  CPngImage empty;
  EXPECT_FALSE(empty.Draw(&canvas.dc));
}

TEST(CPngImage, ShortFormsChooseTheirAreas) {
  CPngImage picture;
  ASSERT_TRUE(picture.LoadFromResource(kModule, 2, kPngResourceType));
  {
    Canvas canvas;
    // At its own size the picture covers columns 2 to 9 and rows 1 to 4, so (1, 1) lies just
    // outside and (9, 4) is its last pixel.
    const POINT at{2, 1};
    ASSERT_TRUE(picture.Draw(&canvas.dc, &at));
    EXPECT_EQ(qAlpha(canvas.At(1, 1)), 0);
    EXPECT_EQ(canvas.At(2, 1), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.At(9, 4), qRgb(0, 0, 255));
  }
  {
    Canvas canvas;
    const RECT dst{0, 0, 4, 4};
    const POINT origin{4, 0};  // the blue half, to the right and bottom edges
    ASSERT_TRUE(picture.Draw(&canvas.dc, &dst, &origin));
    EXPECT_EQ(canvas.At(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(canvas.At(3, 3), qRgb(0, 0, 255));
    EXPECT_EQ(qAlpha(canvas.At(5, 0)), 0);
  }
  {
    Canvas canvas;
    ASSERT_TRUE(picture.Draw(&canvas.dc, 0, 0, 16, 8));  // stretched twice as large
    // Both samples lie well away from column 8, where red meets blue and scaling may mix the two.
    EXPECT_EQ(canvas.At(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.At(14, 6), qRgb(0, 0, 255));
  }
}

// Pixel 0 of the strip is the key colour, pixels 1 to 3 differ from it by one in red, green or
// blue, pixel 4 is white, and pixel 5 has the key colour with alpha 128. A key must match exactly
// and applies to opaque pixels only.
TEST(CPngImage, ColourKeysHideExactlyTheirColour) {
  CPngImage strip;
  ASSERT_TRUE(strip.LoadFromResource(kModule, 1, kPngResourceType));
  const COLORALPHA hide[] = {{RGB(200, 100, 50), 0.0f}};
  Canvas keyed;
  ASSERT_TRUE(strip.Draw(&keyed.dc, 1.0f, hide, 1));
  EXPECT_EQ(qAlpha(keyed.At(0, 0)), 0);    // the key colour
  for (int x = 1; x <= 4; ++x) EXPECT_EQ(qAlpha(keyed.At(x, 0)), 255) << x;  // one step off
  EXPECT_GT(qAlpha(keyed.At(5, 0)), 0);    // the key colour, but not opaque: no key

  Canvas half;
  const COLORALPHA halfKey[] = {{RGB(200, 100, 50), 0.5f}};
  ASSERT_TRUE(strip.Draw(&half.dc, 1.0f, halfKey, 1));
  // Half of 255 is 127.5, and the expected value is the truncated one, not 128.
  EXPECT_EQ(qAlpha(half.At(0, 0)), 127);

  Canvas none;
  ASSERT_TRUE(strip.Draw(&none.dc, 1.0f, hide, 0));  // a table with count 0 installs nothing
  EXPECT_EQ(qAlpha(none.At(0, 0)), 255);
}

TEST(CPngImage, ConstantAlphaBelowOneBlends) {
  CPngImage picture;
  ASSERT_TRUE(picture.LoadFromResource(kModule, 2, kPngResourceType));
  Canvas opaque;
  ASSERT_TRUE(picture.Draw(&opaque.dc, 1.0f));
  EXPECT_EQ(qAlpha(opaque.At(0, 0)), 255);
  Canvas almost;
  ASSERT_TRUE(picture.Draw(&almost.dc, 0.999f));
  // 0.999 of 255 is about 254.7, so rounding to the nearest value would give 255 and fail here.
  // Any alpha below 1 has to leave a trace.
  EXPECT_LT(qAlpha(almost.At(0, 0)), 255);
  Canvas half;
  ASSERT_TRUE(picture.Draw(&half.dc, 0.5f));
  EXPECT_NEAR(qAlpha(half.At(0, 0)), 128, 2);
}
