#include "content/pages/PageRequests.h"

#include "content/pages/TextCompare.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace pages {

const char kPageRequestScript[] = R"((function () {
  var metas = document.getElementsByTagName('meta'), found = [];
  for (var i = 0; i < metas.length; ++i) {
    var m = metas[i];
    found.push({ name: m.getAttribute('name') || '', content: m.getAttribute('content') || '',
                 time: m.getAttribute('ModificationTime'), title: m.getAttribute('Title') });
  }
  return JSON.stringify(found);
})())";

std::vector<PageRequest> ReadPageRequests(std::string_view json) {
  std::vector<PageRequest> requests;
  const QJsonDocument document = QJsonDocument::fromJson(QByteArray(json.data(), static_cast<qsizetype>(json.size())));
  for (const QJsonValue& value : document.array()) {
    const QJsonObject meta = value.toObject();
    const std::string name = meta.value("name").toString().toStdString();
    PageRequest request;
    request.content = meta.value("content").toString().toStdString();
    if (request.content.empty()) continue;
    if (EqualsIgnoringCase(name, "doProgrammaticAction") || EqualsIgnoringCase(name, "startProgrammaticAction")) {
      request.kind = PageRequest::Kind::ProgrammaticAction;
    } else if (EqualsIgnoringCase(name, "getPackage")) {
      request.kind = PageRequest::Kind::GetPackage;
      if (const QJsonValue time = meta.value("time"); time.isString()) request.modificationTime = time.toString().toStdString();
      if (const QJsonValue title = meta.value("title"); title.isString()) request.title = title.toString().toStdString();
    } else if (EqualsIgnoringCase(name, "serverSideStatus")) {
      request.kind = PageRequest::Kind::ServerSideStatus;
    } else {
      continue;
    }
    requests.push_back(std::move(request));
  }
  return requests;
}

} // namespace pages
