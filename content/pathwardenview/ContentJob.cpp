#include "content/pathwardenview/ContentJob.h"

#include "content/pathwarden/ProtocolModule.h"
#include "content/pathwardenview/ListedUrl.h"
#include "content/pathwardenview/PageTransform.h"
#include "content/pathwardenview/TransformDump.h"

#include <QMetaObject>
#include <QWebEngineUrlRequestJob>

#include <strings.h>
#include <utility>

namespace pathwardenview {
namespace {

constexpr char kXmlType[] = "text/xml";
constexpr char kHtmlType[] = "text/html";

} // namespace

void ContentJob::Serve(QWebEngineUrlRequestJob* job) {
  // A fragment names a place in the page, not part of what is asked for.
  const QUrl asked = job->requestUrl().adjusted(QUrl::RemoveFragment);
  auto* served = new ContentJob(job, ListedUrl(asked, job->initiator()));
  served->Start(served->m_url);
}

ContentJob::ContentJob(QWebEngineUrlRequestJob* job, std::string url)
    : QObject(job), m_job(job), m_url(std::move(url)) {
  pathwarden::ContentUrlParts parts;
  if (pathwarden::ClassifyContentScheme(m_url) == pathwarden::ContentScheme::Nerb &&
      pathwarden::ParseNerbURL(m_url, parts, pathwarden::ProtocolPackageAccess()) == S_OK && strcasecmp(parts.kind.c_str(), "package") == 0)
    m_page = std::move(parts);
}

ContentJob::~ContentJob() { Stop(); }

bool ContentJob::Collects() const {
  std::lock_guard<std::mutex> guard(m_typeLock);
  return !m_page.kind.empty() && m_contentType == kXmlType;
}

void ContentJob::OnContentType(const std::string& type) {
  std::lock_guard<std::mutex> guard(m_typeLock);
  m_contentType = type;
}

void ContentJob::OnBytes(const char* bytes, std::size_t size) {
  m_device.Append(bytes, qsizetype(size));
  if (Collects() || m_replyPosted.exchange(true)) return;
  QMetaObject::invokeMethod(this, &ContentJob::Reply, Qt::QueuedConnection);
}

void ContentJob::OnEnd(HRESULT result) {
  QMetaObject::invokeMethod(this, [this, result] { Finish(result); }, Qt::QueuedConnection);
}

void ContentJob::Reply() {
  if (m_replied || !m_job) return;
  m_replied = true;
  std::string type;
  {
    std::lock_guard<std::mutex> guard(m_typeLock);
    type = m_contentType;
  }
  m_job->reply(QByteArray::fromStdString(type.empty() ? kXmlType : type), &m_device);
}

void ContentJob::Finish(HRESULT result) {
  if (!m_job) return;
  if (FAILED(result)) {
    // A transfer that failed after its first bytes went out fails, too: the page must not take
    // the bytes it got for the whole. The engine may already be reading the device, and a
    // failure it is told of then can be lost, so the device fails the next read as well.
    if (m_replied) m_device.Fail();
    m_job->fail(m_replied ? QWebEngineUrlRequestJob::RequestFailed : QWebEngineUrlRequestJob::UrlNotFound);
    return;
  }
  if (SUCCEEDED(result) && Collects()) {
    if (std::optional<std::string> html = TransformPackagePage(m_device.Pending().toStdString(), m_url)) {
      DumpTransformedPage(m_page, *html);
      OnContentType(kHtmlType);
      m_device.ReplaceAndFinish(QByteArray::fromStdString(*html));
    }
  }
  m_device.Finish();
  Reply();
}

} // namespace pathwardenview
