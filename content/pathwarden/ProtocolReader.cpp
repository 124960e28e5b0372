#include "content/pathwarden/ProtocolReader.h"

#include <utility>

namespace pathwarden {
namespace {

constexpr std::size_t kReadSize = 65536;

} // namespace

ProtocolReader::ProtocolReader() : m_buffer(kReadSize) {}

HRESULT ProtocolReader::Start(const std::string& url) {
  const HRESULT started = m_protocol.Start(url, this, this, 0);
  if (FAILED(started)) End(started);
  return started;
}

void ProtocolReader::Stop() { m_protocol.Terminate(); }

HRESULT ProtocolReader::ReportProgress(ULONG statusCode, const std::string& statusText) {
  if (statusCode == BINDSTATUS_VERIFIEDMIMETYPEAVAILABLE) OnContentType(statusText);
  return S_OK;
}

HRESULT ProtocolReader::ReportData(DWORD, ULONG, ULONG) {
  // Announcements come one at a time: the protocol makes them under its request lock.
  Drain();
  return S_OK;
}

HRESULT ProtocolReader::ReportResult(HRESULT result, DWORD error, const std::string&) {
  if (result != S_OK || error != 0) End(FAILED(result) ? result : E_FAIL);
  return S_OK;
}

HRESULT ProtocolReader::GetBindInfo(DWORD* bindFlags) {
  *bindFlags = 0;
  return S_OK;
}

void ProtocolReader::Drain() {
  while (true) {
    ULONG count = 0;
    const HRESULT read = m_protocol.Read(m_buffer.data(), ULONG(m_buffer.size()), &count);
    if (count > 0) OnBytes(m_buffer.data(), count);
    if (read == S_FALSE) return End(S_OK);
    if (FAILED(read) && read != E_PENDING) return End(read);
    // Nothing more now: the next announcement brings more.
    if (read == E_PENDING || count == 0) return;
  }
}

void ProtocolReader::End(HRESULT result) {
  {
    std::lock_guard<std::mutex> guard(m_endLock);
    if (std::exchange(m_ended, true)) return;
  }
  OnEnd(result);
}

} // namespace pathwarden
