/*
 * Answers requests for the page-missing page from a constant and fails every other path as not
 * found. Only the end of the path is compared, in any letter case, so whatever stands before the
 * page's name does not matter.
 */
#include "content/pathwardenview/BuiltInPageHandler.h"

#include <QBuffer>
#include <QWebEngineUrlRequestJob>

namespace pathwardenview {
namespace {

constexpr char kPageMissingName[] = "/PageMissing.html";
constexpr char kPageMissing[] =
    "<html><head><title>Page Missing</title></head><body>"
    "<h1>Page Missing</h1>"
    "<p>This page is missing from the package.</p>"
    "<p><a href=\"javascript:history.back(1)\">Go back to last page</a></p>"
    "</body></html>";

} // namespace

void BuiltInPageHandler::requestStarted(QWebEngineUrlRequestJob* job) {
  if (!job->requestUrl().path().endsWith(kPageMissingName, Qt::CaseInsensitive)) {
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    return;
  }
  // The engine reads the buffer after this method has returned; as a child of the job it lives as
  // long as the job does.
  auto* page = new QBuffer(job);
  page->setData(kPageMissing);
  page->open(QIODevice::ReadOnly);
  job->reply("text/html", page);
}

} // namespace pathwardenview
