// Page printing to PDF through QPrinter: the printed page images of real package pages fetched
// through the content protocol, one per sheet, counted with pdfinfo and looked at in a
// pdftoppm rendering; the dialogs and the progress window answered by the test.
#include "content/pathwardenview/print/CTiffPrint.h"

#include "content/pathwardenview/print/CPrintProgressDlg.h"

#include "content/navigation/CPackageLayoutParser.h"
#include "content/pathwarden/ProtocolModule.h"
#include "content/navigation/tests/BookkeepingFixture.h"

#include <QBuffer>
#include <QDialogButtonBox>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace pathwardenview {
namespace {

constexpr char kBook[] = "{B00C0000-0000-4000-8000-000000000001}";
constexpr char kExtras[] = "{E0000000-0000-4000-8000-000000000002}";

/// A PNG of `width` by `height` whose left half is `left` and right half `right`.
std::string Png(int width, int height, Qt::GlobalColor left, Qt::GlobalColor right) {
  QImage image(width, height, QImage::Format_RGB32);
  // The whole image takes the right colour first, then the loop repaints the columns below width /
  // 2. At a width of 60, columns 0 to 29 are left and 30 to 59 right.
  image.fill(right);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width / 2; ++x) image.setPixelColor(x, y, QColor(left));
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // PNG is lossless, so the two colours reach the printer exactly as painted here.
  image.save(&buffer, "PNG");
  return bytes.toStdString();
}

/// A layout whose pages each name their printed images.
std::string Layout(const std::vector<std::pair<std::string, std::vector<std::string>>>& pages) {
  // Both lists grow in one pass: the tree gives the page order, the included pages the images. A
  // page with no images still gets its IncludedPage element, just an empty one.
  std::string tree, included;
  for (const auto& [page, images] : pages) {
    tree += "<Nerb:PageNode FileName=\"" + page + "\"/>";
    included += "<Nerb:IncludedPage PageFileName=\"" + page + "\">";
    for (const std::string& image : images) included += "<Nerb:PrintedPageImage FileName=\"" + image + "\"/>";
    included += "</Nerb:IncludedPage>";
  }
  return "<Nerb:PackageLayout xmlns:Nerb=\"urn:schemas-corvane:nerb\"><Nerb:PageTree>" + tree +
         "</Nerb:PageTree><Nerb:IncludedPageList>" + included + "</Nerb:IncludedPageList></Nerb:PackageLayout>";
}

/// What a command prints, "" when it cannot run.
std::string CommandOutput(const std::string& command) {
  std::string output;
  if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[512];
    // fread does not end the buffer with a zero, so the text is appended by the count it returned.
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
    ::pclose(pipe);
  }
  return output;
}

// The same absolute paths stand in the commands of PdfPages and FirstSheet, so the search path
// plays no part in whether a test is skipped.
bool HavePoppler() { return std::filesystem::exists("/usr/bin/pdfinfo") && std::filesystem::exists("/usr/bin/pdftoppm"); }

/// Answers the dialogs: the print dialog chooses an A4 portrait PDF file (or is cancelled);
/// the progress records what it shows and cancels at the report `cancelAt` (0: never).
class TestPrintUi final : public PrintUi {
 public:
  // Lives in the fixture while the printer owns the TestPrintUi, so a test can read the lines and
  // change the answers between jobs. The order of the fields matters: CancelsAndFailures fills
  // them by position.
  struct Record {
    std::vector<std::string> lines;
    bool accept = true;
    // Counts entries of `lines`, not progress reports alone: the print dialog and the opening of
    // the progress window take the first two places.
    int cancelAt = 0;
    std::string pdf;
  };
  explicit TestPrintUi(Record& record) : m_record(record) {}

  bool ShowPrintDialog(QPrinter& printer, QWidget*) override {
    m_record.lines.push_back("print dialog");
    // The printer is set up before the answer is given, so a cancelled dialog leaves it with a
    // file name but must still write no file.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(m_record.pdf));
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    // At 72 dots per inch one dot is one point, which makes an A4 sheet about 595 by 842 dots.
    printer.setResolution(72);
    return m_record.accept;
  }
  void ShowPrintSetup(QPrinter&, QWidget*) override { m_record.lines.push_back("setup dialog"); }
  std::unique_ptr<PrintProgress> ShowProgress(const QString& title, const QString& text, QWidget*) override {
    m_record.lines.push_back("progress " + title.toStdString() + "|" + text.toStdString());
    return std::make_unique<Progress>(m_record);
  }

 private:
  class Progress final : public PrintProgress {
   public:
    explicit Progress(Record& record) : m_record(record) {}
    bool SetProgress(int percent) override { return Report(std::to_string(percent) + "%"); }
    bool SetText(const QString& text) override { return Report(text.toStdString()); }

   private:
    bool Report(const std::string& line) {
      // The line is recorded before the answer is worked out, so the report that cancels is the
      // last one in the record when the job obeys. With cancelAt 5, the fifth entry compares 5 < 5
      // and answers false, as would any later one.
      m_record.lines.push_back(line);
      return m_record.cancelAt == 0 || static_cast<int>(m_record.lines.size()) < m_record.cancelAt;
    }
    Record& m_record;
  };
  Record& m_record;
};

class PagePrintingTest : public navigation::testing::BookkeepingFixture {
 protected:
  PagePrintingTest() {
    // Taller than wide, so it needs no turn on a portrait sheet; two thirds as wide as it is high.
    const std::string portrait = Png(60, 90, Qt::red, Qt::blue);
    const std::string book = MakePackage(
        "Book", {{"layout-pc.xml", Layout({{"p1.xml", {"i1.png"}}, {"p2.xml", {"i2.png"}}, {"p3.xml", {"i3.png"}}})},
                 {"i1.png", portrait}, {"i2.png", portrait}, {"i3.png", portrait}});
    // One page for each special case: two images, an image wider than high, no image at all, and
    // an image name that the package does not hold.
    const std::string extras = MakePackage(
        "Extras", {{"layout-pc.xml", Layout({{"two.xml", {"a.png", "b.png"}}, {"land.xml", {"wide.png"}},
                                             {"none.xml", {}}, {"broken.xml", {"missing.png"}}})},
                   {"a.png", portrait}, {"b.png", portrait}, {"wide.png", Png(200, 100, Qt::red, Qt::blue)}});
    WritePackageList({{kBook, book}, {kExtras, extras}});
    WriteCatalogNode(PackageNodeXml(kBook, "BK", "Book", {{"PC", "layout-pc.xml"}}));
    WriteCatalogNode(PackageNodeXml(kExtras, "EX", "Extras", {{"PC", "layout-pc.xml"}}));
    m_access = MakeAccess();
    m_parser.SetPackageAccess(m_access.get());
    // The protocol module is given plain pointers to members of this fixture, which is why the
    // destructor has to end it.
    pathwarden::ProtocolModuleInit({m_packages.Get(), m_access.get(), &m_parser});
    m_record.pdf = m_data.Path() + "/out.pdf";
    // The user interface keeps a reference to m_record, so the record must outlive the printer;
    // m_printer is declared after it and is therefore destroyed first.
    m_printer = std::make_unique<CTiffPrint>(*m_access, std::make_unique<TestPrintUi>(m_record));
  }
  // The body runs before the members are destroyed, so the module lets go while m_access and
  // m_parser still exist.
  ~PagePrintingTest() override { pathwarden::ProtocolModuleTerm(); }

  static std::string PageUrl(const char* guid, const std::string& page) {
    return std::string("x-nerb://package.") + guid + "/" + page;
  }
  int PdfPages() const {
    const std::string info = CommandOutput("/usr/bin/pdfinfo '" + m_record.pdf + "' 2>/dev/null");
    // The number stands behind the six characters of "Pages:", and atoi skips the blanks between.
    // Without such a line, as when no PDF was written, the answer is -1, which cannot be mistaken
    // for a count.
    const std::size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
  }
  /// The first sheet rendered at 20 dots per inch.
  QImage FirstSheet() const {
    const std::string stem = m_data.Path() + "/sheet";
    // With -singlefile the first page goes to the stem plus ".png", with no page number in the
    // name. If that file is not made the image is null, so callers check for that before they read
    // pixels.
    CommandOutput("/usr/bin/pdftoppm -r 20 -png -singlefile '" + m_record.pdf + "' '" + stem + "'");
    return QImage(QString::fromStdString(stem + ".png"));
  }

  std::unique_ptr<navigation::CPackageAccess> m_access;
  navigation::CPackageLayoutParser m_parser;
  TestPrintUi::Record m_record;
  std::unique_ptr<CTiffPrint> m_printer;
};

// A macro and not a function, because GTEST_SKIP returns from the function it stands in; it has to
// be used directly in the test body.
#define REQUIRE_POPPLER() \
  if (!HavePoppler()) GTEST_SKIP() << "pdfinfo and pdftoppm (poppler-utils) are missing"

TEST_F(PagePrintingTest, APackagePrintsOneSheetPerPageWithItsProgress) {
  REQUIRE_POPPLER();
  EXPECT_EQ(m_printer->PrintPackage(kBook, nullptr), S_OK);
  EXPECT_EQ(PdfPages(), 3);
  // A sheet's text is reported before its percentage, and percentages are cut, not rounded: the
  // second of three sheets gives 200 / 3 = 66.
  EXPECT_EQ(m_record.lines, (std::vector<std::string>{"print dialog", "progress Printing Title|",
                                                      "Printing page 1 of 3", "33%", "Printing page 2 of 3", "66%",
                                                      "Printing page 3 of 3", "100%"}));
  EXPECT_EQ(m_printer->Printer().docName().toStdString(), CTiffPrint::kDocumentName);
}

TEST_F(PagePrintingTest, APageWithTwoImagesPrintsTwoSheets) {
  REQUIRE_POPPLER();
  EXPECT_EQ(m_printer->PrintPage(PageUrl(kExtras, "two.xml"), nullptr), S_OK);
  EXPECT_EQ(PdfPages(), 2);
  // Progress counts images, not pages: the first of the page's two images is already 50%. The text
  // stays as the window opened with it, so only percentages follow.
  EXPECT_EQ(m_record.lines, (std::vector<std::string>{"print dialog", "progress Printing|Printing page, please wait",
                                                      "50%", "100%"}));
}

TEST_F(PagePrintingTest, ALandscapeImageIsTurnedAndFittedOnAPortraitSheet) {
  REQUIRE_POPPLER();
  ASSERT_EQ(m_printer->PrintPage(PageUrl(kExtras, "land.xml"), nullptr), S_OK);
  const QImage sheet = FirstSheet();
  ASSERT_FALSE(sheet.isNull());
  // Takes fractions of the sheet, so the checks do not depend on the exact pixel size of the
  // rendering.
  const auto at = [&](double x, double y) { return sheet.pixelColor(int(x * sheet.width()), int(y * sheet.height())); };
  // Turned a quarter clockwise: the image's left (red) half is the top of the sheet, its right
  // (blue) half the bottom, its long side along the sheet's height, centred across.
  EXPECT_GT(at(0.5, 0.25).red(), 200);
  EXPECT_LT(at(0.5, 0.25).blue(), 60);
  EXPECT_GT(at(0.5, 0.75).blue(), 200);
  EXPECT_LT(at(0.5, 0.75).red(), 60);
  EXPECT_GT(at(0.5, 0.03).red(), 200) << "the long side fills the height";
  // Turned, the 200 by 100 image is half as wide as high. Filling a height of 842 points makes it
  // 421 of 595 points wide, which leaves about 15% of the sheet on either side, so a point at 5%
  // is paper.
  EXPECT_EQ(at(0.05, 0.5), QColor(Qt::white)) << "margins beside the fitted image";
}

TEST_F(PagePrintingTest, APortraitImageIsOnlyScaled) {
  REQUIRE_POPPLER();
  ASSERT_EQ(m_printer->PrintPage(PageUrl(kExtras, "two.xml"), nullptr), S_OK);
  const QImage sheet = FirstSheet();
  ASSERT_FALSE(sheet.isNull());
  const auto at = [&](double x, double y) { return sheet.pixelColor(int(x * sheet.width()), int(y * sheet.height())); };
  // Both points are at half height, on either side of the middle. In an image turned a quarter,
  // the border between the colours would run across the sheet at this height instead of down
  // between them.
  EXPECT_GT(at(0.3, 0.5).red(), 200);
  EXPECT_GT(at(0.7, 0.5).blue(), 200);
}

TEST_F(PagePrintingTest, CancelsAndFailures) {
  // This case has to come first: the check that no PDF exists means something only before another
  // job has written one.
  m_record.accept = false;
  EXPECT_EQ(m_printer->PrintPackage(kBook, nullptr), S_FALSE) << "the print dialog was cancelled";
  EXPECT_EQ(m_record.lines, std::vector<std::string>{"print dialog"});
  EXPECT_FALSE(std::filesystem::exists(m_record.pdf));

  // Empties the lines, accepts the dialog and keeps the path. The fifth entry is the text of page
  // 2, after the dialog, the window, the text of page 1 and its 33%, so the job stops before the
  // second sheet is drawn.
  m_record = {{}, true, 5, m_record.pdf};
  EXPECT_EQ(m_printer->PrintPackage(kBook, nullptr), S_OK) << "a cancel in the progress ends the job quietly";
  EXPECT_EQ(m_record.lines.back(), "Printing page 2 of 3");
  // Only the sheet count needs the tools; the other checks also run without them, so the test is
  // not skipped.
  if (HavePoppler()) {
    EXPECT_EQ(PdfPages(), 1) << "the sheets before the cancel are kept";
  }

  // Accepting the dialog and the PDF path stay as set above; the jobs below run without a cancel.
  m_record.lines.clear();
  m_record.cancelAt = 0;
  EXPECT_EQ(m_printer->PrintPackage("{00000000-0000-4000-8000-0000000000FF}", nullptr), E_FAIL) << "no such package";
  EXPECT_EQ(m_printer->PrintPage(PageUrl(kExtras, "none.xml"), nullptr), S_OK) << "a page without images prints nothing";
  EXPECT_EQ(m_printer->PrintPage(PageUrl(kExtras, "broken.xml"), nullptr), S_OK) << "a missing image leaves its sheet empty";
  EXPECT_EQ(m_printer->PrintPreview(), E_FAIL);
  EXPECT_EQ(m_printer->PrintSetup(nullptr), S_OK);
  EXPECT_EQ(m_record.lines.back(), "setup dialog");
}

TEST(CPrintProgressDlg, CancelStopsTheJobAtItsNextReportAndStaysOpen) {
  CPrintProgressDlg dialog("Printing", "Printing page, please wait", nullptr);
  EXPECT_EQ(dialog.windowTitle(), "Printing");
  // The widgets are found by object name, so these names are part of what the dialog must keep; a
  // changed one gives null and stops the test at the assertion below.
  auto* bar = dialog.findChild<QProgressBar*>("1004");
  auto* text = dialog.findChild<QLabel*>("1006");
  ASSERT_TRUE(bar && text);
  EXPECT_EQ(bar->value(), 0);
  EXPECT_TRUE(dialog.SetProgress(40));
  EXPECT_TRUE(dialog.SetText("Printing page 1 of 2"));
  EXPECT_EQ(bar->value(), 40);
  EXPECT_EQ(text->text(), "Printing page 1 of 2");
  dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
  EXPECT_TRUE(dialog.Cancelled());
  // The test never calls show(), so the dialog puts itself on screen, and a cancel must not take
  // it down.
  EXPECT_TRUE(dialog.isVisible());
  // Both kinds of report answer false after the cancel, so the job learns of it from whichever
  // comes next.
  EXPECT_FALSE(dialog.SetProgress(50));
  EXPECT_FALSE(dialog.SetText("Printing page 2 of 2"));
}

} // namespace
} // namespace pathwardenview
