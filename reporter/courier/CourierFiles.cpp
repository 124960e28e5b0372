/*
 * Keeps the run's file lists in one function-local static, empty until set, and lets the document
 * tell its view which proxy class to create.
 */
#include "reporter/courier/CourierFiles.h"

#include "reporter/courier/CourierRegistration.h"

namespace courier {
namespace {

CCourierFileLists& Files() {
  static CCourierFileLists files;
  return files;
}

} // namespace

const CCourierFileLists& CourierFiles() { return Files(); }

void SetCourierFiles(CCourierFileLists lists) { Files() = std::move(lists); }

void zolm_courierDoc::SelectReporterProxy() {
  m_proxyClassId = kClsidErrorReporterProxy;
  if (m_update) m_update();
}

} // namespace courier
