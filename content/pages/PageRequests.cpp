#include "content/pages/PageRequests.h"

#include "content/pages/TextCompare.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace pages {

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
    } else {
      continue;
    }
    requests.push_back(std::move(request));
  }
  return requests;
}

} // namespace pages
