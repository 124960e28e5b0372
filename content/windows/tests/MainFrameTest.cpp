// The main frame with the Zolm skin: caption buttons, shape, picture, bars and host bar.
#include "WindowsFixture.h"

#include "content/windows/ui/SkinPainting.h"

#include <QBitmap>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace windows::testing {
namespace {

using MainFrame = WindowsTest;

// Drives the fixture's main frame through its widgets and its host interfaces, and checks
// geometry, masks and painted pixels. Most expected positions follow from the frame's size, 500 by
// 400, and the skin metrics. Layout changes are tested by loading a skin, showing the host bar or
// double-clicking, then reading the child widgets again. The last test works without the fixture,
// so its manager has no main frame.
TEST_F(MainFrame, CaptionButtonsAtWidth500) {
  CWMMainFrame* frame = Frame();
  ASSERT_EQ(frame->width(), 500);
  // The buttons step left by 18 pixels: 470, 452, 434. At 15 pixels wide each, that leaves a gap
  // of 3.
  EXPECT_EQ(frame->CloseButton()->pos(), QPoint(470, 6));
  EXPECT_EQ(frame->MaximizeButton()->pos(), QPoint(452, 6));
  EXPECT_EQ(frame->MinimizeButton()->pos(), QPoint(434, 6));
  EXPECT_TRUE(frame->MaximizeButton()->isVisible());
  EXPECT_FALSE(frame->RestoreButton()->isVisible());
  EXPECT_EQ(frame->TitleButton()->x(), (500 - frame->TitleButton()->width()) / 2);
}

TEST_F(MainFrame, ShapeLeavesOutTheTopCornersAndKeepsTheBottomOnes) {
  const QRegion shape = Frame()->Shape();
  // The frame's last pixel is (499, 399). The point in the middle of the top edge shows that only
  // the corners are cut there, not the whole row.
  EXPECT_FALSE(shape.contains(QPoint(0, 0)));
  EXPECT_FALSE(shape.contains(QPoint(499, 0)));
  EXPECT_TRUE(shape.contains(QPoint(0, 399)));
  EXPECT_TRUE(shape.contains(QPoint(499, 399)));
  EXPECT_TRUE(shape.contains(QPoint(250, 0)));
}

TEST_F(MainFrame, CaptionButtonShapesAreTheirNonWhitePixels) {
  CWMMainFrame* frame = Frame();
  for (CWMImageButton* button : {frame->CloseButton(), frame->MaximizeButton(), frame->MinimizeButton()}) {
    SCOPED_TRACE(button->objectName().toStdString());
    ASSERT_NE(button->UpImage(), nullptr);
    const QImage picture = ToQImage(*button->UpImage());
    const QRegion expected(QBitmap::fromImage(picture.createMaskFromColor(qRgb(255, 255, 255), Qt::MaskInColor)));
    // xored keeps the points that lie in just one of the two regions, so an empty result means
    // that mask and picture agree exactly.
    EXPECT_TRUE(button->mask().xored(expected).isEmpty());
    EXPECT_EQ(button->size(), QSize(15, 15));
    // The glyph is no hole: every point of the button's face is the button's.
    for (int x = 3; x <= 11; ++x)
      for (int y = 3; y <= 11; ++y) EXPECT_TRUE(button->mask().contains(QPoint(x, y))) << x << "," << y;
  }
}

TEST_F(MainFrame, GrabShowsThePictureCorners) {
  const QImage shot = Frame()->grab().toImage();
  // Masking with 0xFFFFFF drops the alpha byte, so only red, green and blue are compared. The
  // point (0, 0) lies outside Shape(), yet the grab still shows the picture there.
  EXPECT_EQ(shot.pixel(499, 399) & 0xFFFFFF, qRgb(30, 20, 10) & 0xFFFFFF);
  EXPECT_EQ(shot.pixel(0, 0) & 0xFFFFFF, qRgb(10, 20, 30) & 0xFFFFFF);
}

TEST_F(MainFrame, MenuAndTabBarsFollowTheTopBorderMetrics) {
  QTemporaryDir dir;
  QFile skin(dir.filePath("skin.xml"));
  ASSERT_TRUE(skin.open(QIODevice::WriteOnly));
  skin.write(R"(<s><FRAME elementType="mainframe" topborderHeight="20" browserHeight="10"
                  menubarHeight="16" menubarHOffset="8" leftborderWidth="5" rightborderWidth="5"/></s>)");
  // Closing flushes the text to disk before LoadSkin opens the file by its path.
  skin.close();
  BSTR path = SysAllocString(com::FromUtf8(skin.fileName().toStdString()).c_str());
  manager->LoadSkin(path);
  SysFreeString(path);
  CWMMainFrame* frame = Frame();
  // The offset of 8 moves the bar right and is taken off its width. Its bottom, 4 + 16 = 20, meets
  // the tab bar's top.
  EXPECT_EQ(frame->MenuBar()->geometry(), QRect(8, 4, 500 - 8, 16));
  EXPECT_EQ(frame->TabBar()->geometry(), QRect(5, 20, 490, 10));
  // The inner frame starts below both bars at 20 + 10 = 30 and takes the rest of the height, 400 -
  // 30 = 370.
  EXPECT_EQ(frame->InnerFrame()->geometry(), QRect(5, 30, 490, 370));
  EXPECT_FALSE(frame->InnerFrame()->isWindow());
}

TEST_F(MainFrame, HostBarMovesTheInnerFrame) {
  // The cast goes down to the object class first and then up to the other interface. It adds no
  // reference, so frameOb must stay alive while host is used.
  auto* host = static_cast<IWMHostBar*>(static_cast<CMainFrameOb*>(frameOb.Get()));
  const QRect before = Frame()->InnerFrame()->geometry();
  ASSERT_EQ(host->SetHostBarHeight(40), S_OK);
  ASSERT_EQ(host->ShowHostBar(TRUE), S_OK);
  const QRect after = Frame()->InnerFrame()->geometry();
  // The bar takes its 40 pixels from the top of the inner frame, whose bottom edge stays where it
  // was.
  EXPECT_EQ(after.top(), before.top() + 40);
  EXPECT_EQ(after.height(), before.height() - 40);
  EXPECT_EQ(Frame()->HostBar()->geometry(), QRect(before.left(), before.top(), before.width(), 40));
  HWND handle = nullptr;
  EXPECT_EQ(host->GetHostBarWindow(&handle), S_OK);
  EXPECT_EQ(qtwindow::WidgetOf(handle), Frame()->HostBar());
  EXPECT_EQ(host->GetHostBarWindow(nullptr), E_POINTER);
}

TEST_F(MainFrame, DoubleClickTogglesMaximizedAndTheButtons) {
  CWMMainFrame* frame = Frame();
  Mouse(frame, QEvent::MouseButtonDblClick, QPoint(250, 200), Qt::LeftButton);
  EXPECT_TRUE(frame->isMaximized());
  EXPECT_TRUE(frame->RestoreButton()->isVisible());
  Mouse(frame, QEvent::MouseButtonDblClick, QPoint(250, 200), Qt::LeftButton);
  EXPECT_FALSE(frame->isMaximized());
  EXPECT_TRUE(frame->MaximizeButton()->isVisible());
  EXPECT_FALSE(frame->RestoreButton()->isVisible());
}

TEST_F(MainFrame, SizeLimitsRaiseTheMinimumTrackingWidth) {
  auto* window = frameOb.Get();
  EXPECT_EQ(window->SetSizeLimits(-1, -1, -1, 900), S_OK);
  EXPECT_EQ(Frame()->MinimumSize().width, 900);
  WMWindowInfo info{};
  EXPECT_EQ(window->GetWindowInfo(&info), S_OK);
  EXPECT_EQ(info.kind, 1);
  EXPECT_EQ(window->GetWindowInfo(nullptr), E_FAIL);
  EXPECT_EQ(window->SetClientSize(1, 1), E_FAIL);
  EXPECT_EQ(window->SetCloseLock(1), E_NOTIMPL);
}

TEST_F(MainFrame, SecondMainFrameIsRefused) {
  WMWindowInfo info{};
  info.kind = 1;
  IWMWindow* second = nullptr;
  EXPECT_EQ(manager->CreateWindow(&second, &info), E_FAIL);
  EXPECT_EQ(second, nullptr);
  // A kind that is neither 1 nor 2 fails in the same way.
  info.kind = 9;
  EXPECT_EQ(manager->CreateWindow(&second, &info), E_FAIL);
}

TEST(PanewardOb, ToolWindowNeedsAMainFrame) {
  auto manager = com::MakeObject<CPanewardOb>();
  WMWindowInfo info{};
  info.kind = 2;
  IWMWindow* window = nullptr;
  EXPECT_EQ(manager->CreateWindow(&window, &info), E_FAIL);
  EXPECT_EQ(window, nullptr);
  EXPECT_EQ(manager->SaveDockState(nullptr), E_FAIL);
  // Without a main frame this still reports success, unlike the two calls before it.
  EXPECT_EQ(manager->ShowWindowMenu(1), S_OK);
}

} // namespace
} // namespace windows::testing
