/*
 * Prints a page URL or a whole package as sheets on one QPrinter. The public print calls meet in
 * DoPrint, which shows the dialog, opens the progress window and picks the kind of job. A package
 * job makes a URL of each page file and then takes the same path as a single page: parse the URL,
 * look up the page's images, fetch and draw each one. The Job carries the open painter and the
 * sheet flag through these steps, so painter.begin must come before the first image.
 */
#include "content/pathwardenview/print/CTiffPrint.h"

#include "content/navigation/CPackageAccess.h"
#include "content/pathwarden/CPathwardenOb.h"
#include "content/pathwarden/ContentUrl.h"
#include "content/pathwarden/print/LookUpDisplayText.h"
#include "content/pathwarden/print/PrintedPages.h"
#include "content/pathwardenview/ContentFetch.h"
#include "platform/com/Border.h"
#include "platform/qtwindow/WindowHandle.h"

#include <QImage>
#include <QPainter>

#include <cstdio>
#include <utility>

namespace pathwardenview {

namespace {

/// ERROR_CANCELLED (1223) as a result.
constexpr HRESULT kCancelled = static_cast<HRESULT>(0x800704C7);

QString DisplayText(const std::string& text) { return QString::fromStdString(pathwarden::LookUpDisplayText(text)); }

std::string PackageMemberUrl(const std::string& guid, const std::string& member) {
  return "x-nerb://package." + guid + "/" + member;
}

} // namespace

/// The state of one running job: its painter on the printer, its progress window, and
/// whether a sheet has been started.
struct CTiffPrint::Job {
  QPainter painter;
  std::unique_ptr<PrintProgress> progress;
  // Kept for the job and not for a page, so the first image of a package's second page also moves
  // to a new sheet.
  bool sheetStarted = false;
};

CTiffPrint::CTiffPrint(navigation::CPackageAccess& access, std::unique_ptr<PrintUi> ui) : m_access(access), m_ui(std::move(ui)) {}

CTiffPrint::~CTiffPrint() = default;

QPrinter& CTiffPrint::Printer() {
  if (!m_printer) {
    m_printer = std::make_unique<QPrinter>();
    m_printer->setDocName(kDocumentName);
  }
  return *m_printer;
}

HRESULT CTiffPrint::PrintPage(const std::string& url, HWND parent) { return DoPrint(Mode::CurrentPage, url, parent); }

HRESULT CTiffPrint::PrintPackage(const std::string& packageGuid, HWND parent) {
  return DoPrint(Mode::Package, packageGuid, parent);
}

HRESULT CTiffPrint::PrintSetup(HWND parent) { return DoPrint(Mode::Setup, {}, parent); }

HRESULT CTiffPrint::DoPrint(Mode mode, const std::string& target, HWND parent) {
  QWidget* owner = qtwindow::WidgetOf(reinterpret_cast<sys::HWND>(parent));
  return com::CallAtBorder([&]() -> HRESULT {
    // Made before anything else, since the job methods below use m_printer without a check.
    QPrinter& printer = Printer();
    if (mode == Mode::Setup) {
      m_ui->ShowPrintSetup(printer, owner);
      return S_OK;
    }
    if (!m_ui->ShowPrintDialog(printer, owner)) return S_FALSE;
    printer.setDocName(kDocumentName);
    Job job;
    job.progress = mode == Mode::CurrentPage
                       ? m_ui->ShowProgress(DisplayText("Printing"), DisplayText("Printing page, please wait"), owner)
                       : m_ui->ShowProgress(DisplayText("Printing Title"), QString(), owner);
    const HRESULT result = mode == Mode::CurrentPage ? PrintCurrentPage(job, target) : PrintPackagePages(job, target);
    // A cancel in the progress window ends the job quietly.
    return result == kCancelled ? S_OK : result;
  });
}

HRESULT CTiffPrint::PrintCurrentPage(Job& job, const std::string& url) {
  if (!job.painter.begin(m_printer.get())) return E_FAIL;
  // A single page reports only 50 before its images and 100 after them, however many there are; a
  // cancel answered at 100 comes too late to matter and is ignored.
  if (job.progress && !job.progress->SetProgress(50)) {
    job.painter.end();
    return kCancelled;
  }
  const HRESULT printed = PrintPageImages(job, url);
  job.painter.end();
  if (job.progress) job.progress->SetProgress(100);
  return printed;
}

HRESULT CTiffPrint::PrintPackagePages(Job& job, const std::string& guid) {
  // The page list is read before the painter begins, so a package without a readable list starts
  // no print job.
  const std::optional<std::vector<std::string>> pages = pathwarden::PackagePageFiles(m_access, guid);
  if (!pages) return E_FAIL;
  if (!job.painter.begin(m_printer.get())) return E_FAIL;
  const int count = static_cast<int>(pages->size());
  for (int i = 1; i <= count; ++i) {
    if (job.progress) {
      char text[64];
      std::snprintf(text, sizeof text, "Printing page %d of %d", i, count);
      // Reported before the page is printed: with 3 pages the bar shows 33, 66 and 100, the last
      // while page 3 is still to come. An empty list skips the loop, so count is never zero in the
      // division.
      if (!job.progress->SetText(DisplayText(text)) || !job.progress->SetProgress(i * 100 / count)) {
        // The sheets printed so far are kept; the job stops before the next page.
        job.painter.end();
        return kCancelled;
      }
    }
    // A page whose layout entry cannot be read prints nothing; the job goes on.
    PrintPageImages(job, PackageMemberUrl(guid, (*pages)[static_cast<std::size_t>(i - 1)]));
  }
  job.painter.end();
  return S_OK;
}

HRESULT CTiffPrint::PrintPageImages(Job& job, const std::string& url) {
  pathwarden::ContentUrlParts parts;
  if (FAILED(pathwarden::ParseNerbURL(url, parts, &m_access))) return E_FAIL;
  // The package comes from the parsed URL, and the image names are taken as members of that same
  // package. An empty list prints no sheet and still gives S_OK.
  const std::optional<std::vector<std::string>> images = pathwarden::PrintedPageImages(m_access, parts.packageGuid, parts.path);
  if (!images) return E_FAIL;
  for (const std::string& image : *images) PrintImagePage(job, PackageMemberUrl(parts.packageGuid, image));
  return S_OK;
}

void CTiffPrint::PrintImagePage(Job& job, const std::string& imageUrl) {
  // The first image uses the sheet that painter.begin opened; later ones ask for a new one. This
  // comes before the fetch, so a failed image still takes up its sheet and the order of the others
  // holds.
  if (std::exchange(job.sheetStarted, true)) m_printer->newPage();
  // The printable area in device pixels, and its offset on the sheet.
  const QRectF area = m_printer->pageRect(QPrinter::DevicePixel);
  const QRectF paper = m_printer->paperRect(QPrinter::DevicePixel);
  const int w = static_cast<int>(area.width()), h = static_cast<int>(area.height());
  const int ox = static_cast<int>(area.left() - paper.left()), oy = static_cast<int>(area.top() - paper.top());
  QImage image;
  if (const std::optional<std::string> bytes = FetchContent(imageUrl)) {
    image.loadFromData(reinterpret_cast<const uchar*>(bytes->data()), static_cast<int>(bytes->size()));
  }
  // An image that cannot be fetched or read leaves its sheet empty.
  if (image.isNull() || image.height() == 0) return;
  const int iw = image.width(), ih = image.height();
  int areaWidth = w, areaHeight = h;
  QPainter& painter = job.painter;
  // The painter is shared by the whole job, so a turn made for this image must be undone by
  // restore() before the next.
  painter.save();
  const bool imageLandscape = iw > ih, areaPortrait = !(w >= h);
  // Turns only when one is strictly wide and the other strictly tall; a square image or a square
  // area is never turned.
  if ((imageLandscape && areaPortrait) || (!(iw >= ih) && w > h)) {
    // A quarter turn about the sheet's centre, then the area's sides swap.
    const int cx = (w + 2 * ox) / 2, cy = (h + 2 * oy) / 2;
    painter.translate(cx, cy);
    painter.rotate(90);
    // With w 600, h 800 and zero offsets, the turned drawing's corner (0,0) lands at (600,0) and
    // (800,600) at (0,800), so drawing goes on as if the area were 800 by 600.
    painter.translate(-cy, -cx);
    std::swap(areaWidth, areaHeight);
  }
  const double ratio = static_cast<double>(iw) / ih;
  int drawnWidth = 0, drawnHeight = 0;
  // The side that limits the image fills the area, and small images are enlarged too. A 1000 by
  // 500 image has ratio 2; in an 800 by 600 area (1.33) the width limits, giving 800 by 400, drawn
  // at (0,100).
  if (static_cast<double>(areaWidth) / areaHeight >= ratio) {
    drawnHeight = areaHeight;
    drawnWidth = static_cast<int>(areaHeight * ratio);
  } else {
    drawnWidth = areaWidth;
    // Multiplied in 64 bits, as area width times image height can exceed an int; multiplying
    // before dividing keeps the fraction until the end.
    drawnHeight = static_cast<int>(static_cast<long long>(areaWidth) * ih / iw);
  }
  painter.drawImage(QRect((areaWidth - drawnWidth) / 2, (areaHeight - drawnHeight) / 2, drawnWidth, drawnHeight), image);
  painter.restore();
}

void AddPagePrinting(pathwarden::PathwardenServices& services) {
  services.makePrinter = [](navigation::CPackageAccess& access) -> std::unique_ptr<pathwarden::PagePrinter> {
    // Each call makes a printer object with its own dialogs and QPrinter; it keeps a reference to
    // `access`, which must outlive it.
    return std::make_unique<CTiffPrint>(access, MakeQtPrintUi());
  };
}

} // namespace pathwardenview
