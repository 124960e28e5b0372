/*
 * Runs the painting tool inside the test process, as a main function would, and checks its exit
 * code and the files it leaves in a temporary folder. The drawing helpers are checked by their
 * pixels and geometry.
 */
#include "shared/picturetool/PictureTool.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace picturetool {
namespace {

// Runs the tool as its main would be, with `arguments` after the program name.
int RunTool(std::vector<std::string> arguments, const std::function<bool(const PictureFolder&)>& paint) {
  // Has to be set before RunPictureTool creates the application, which picks its platform plugin
  // then; offscreen needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  std::string program = "paint-tool";
  std::vector<char*> argv{program.data()};
  for (std::string& argument : arguments) argv.push_back(argument.data());
  // argv ends with a null pointer that argc does not count, hence the - 1 below.
  argv.push_back(nullptr);
  return RunPictureTool(static_cast<int>(argv.size()) - 1, argv.data(), QStringLiteral("PNG"), paint);
}

QImage Swatch(const QColor& colour) { return Filled(QSize(3, 2), colour, QImage::Format_ARGB32); }

TEST(PictureTool, PaintsNothingWithoutExactlyOneFolder) {
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{}, {"a", "b"}}) {
    bool painted = false;
    // The paint function would report success, so a result of 2 and an unset flag show that it was
    // never called.
    EXPECT_EQ(RunTool(arguments, [&](const PictureFolder&) { return painted = true; }), 2);
    EXPECT_FALSE(painted);
  }
}

TEST(PictureTool, WritesEachPictureAsPngBelowItsTypeFolder) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  // The second colour has an alpha of 4, which shows that transparency and the colour below it
  // survive the file.
  const std::pair<int, QImage> pictures[] = {{7, Swatch(Qt::red)}, {2008, Swatch(QColor(1, 2, 3, 4))}};
  EXPECT_EQ(RunTool({root.path().toStdString()}, [&](const PictureFolder& folder) { return folder.SaveAll(pictures); }), 0);
  for (const auto& [id, image] : pictures) {
    const QImage read(root.filePath(QStringLiteral("PNG/%1").arg(id)), "PNG");
    // Brought to one format first, so that the comparison is about pixels and not about the format
    // the reader chose.
    EXPECT_EQ(read.convertToFormat(QImage::Format_ARGB32), image) << id;
  }
}

TEST(PictureTool, FailsWhenTheTypeFolderCannotBeMade) {
  QTemporaryDir root;
  // A plain file that already has the type folder's name keeps the folder from being made.
  QFile blocker(root.filePath("PNG"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  bool painted = false;
  EXPECT_EQ(RunTool({root.path().toStdString()}, [&](const PictureFolder&) { return painted = true; }), 1);
  EXPECT_FALSE(painted);
}

TEST(PictureTool, WritesTheOthersWhenOnePictureCannotBeWritten) {
  QTemporaryDir root;
  // A folder in the place of picture 1 stops only that one.
  ASSERT_TRUE(QDir(root.path()).mkpath("PNG/1"));
  // The picture that fails comes first, so finding picture 2 afterwards proves that writing went
  // on.
  const std::pair<int, QImage> pictures[] = {{1, Swatch(Qt::red)}, {2, Swatch(Qt::blue)}};
  EXPECT_EQ(RunTool({root.path().toStdString()}, [&](const PictureFolder& folder) { return folder.SaveAll(pictures); }), 1);
  EXPECT_TRUE(QFile::exists(root.filePath("PNG/2")));
}

TEST(PictureTool, ShadeRunsFromTheTopColourToTheBottomOne) {
  // Through the centres of the first and the last row.
  QImage image = Filled(QSize(1, 11), Qt::black, QImage::Format_RGB32);
  {
    QPainter painter(&image);
    // Rows are sampled at their centres, 0.5 to 10.5, so the first and last rows get the pure end
    // colours. Row 5, at 5.5, lies halfway and has a red of about 100.
    painter.fillRect(image.rect(), Shade(QPointF(0, 0.5), QPointF(0, 10.5), QColor(0, 0, 0), QColor(200, 100, 0)));
  }
  EXPECT_EQ(image.pixelColor(0, 0), QColor(0, 0, 0));
  EXPECT_EQ(image.pixelColor(0, 10), QColor(200, 100, 0));
  EXPECT_NEAR(image.pixelColor(0, 5).red(), 100, 2);
}

TEST(PictureTool, OutlineClosesThroughItsCornersInOrder) {
  const QPainterPath outline = Outline({{0, 0}, {10, 0}, {0, 10}});
  // The long side runs where x + y = 10: (2, 2) lies inside it and (8, 8) beyond it.
  EXPECT_TRUE(outline.contains(QPointF(2, 2)));
  EXPECT_FALSE(outline.contains(QPointF(8, 8)));
  const QPointF end = outline.currentPosition();
  // Closing takes the position back to the first corner; an open path would end at (0, 10). The
  // contains checks cannot show this, as they treat an open path as closed.
  EXPECT_EQ(end, QPointF(0, 0));
}

} // namespace
} // namespace picturetool
