#pragma once
// The URL layer's side of one content request for the view: it starts a CNerbPlugProt, takes
// every byte the protocol announces at once (as the URL layer does, so a read-ahead transfer
// runs to its end), and hands the bytes, the content type and the end on to its owner.

#include "content/pathwarden/CNerbPlugProt.h"

#include <mutex>
#include <string>
#include <vector>

namespace pathwarden {

class ProtocolReader : public IInternetProtocolSink, public IInternetBindInfo {
 public:
  ProtocolReader();
  /// The protocol must be stopped (Stop) before the owner's parts go.
  virtual ~ProtocolReader() = default;
  ProtocolReader(const ProtocolReader&) = delete;
  ProtocolReader& operator=(const ProtocolReader&) = delete;

  /// Starts the request of `url`; a failure has been reported to OnEnd as well.
  HRESULT Start(const std::string& url);
  /// Ends the request; nothing reaches the owner afterwards. Waits for an announcement that
  /// the read-ahead thread is making.
  void Stop();

  // ---- IInternetProtocolSink, IInternetBindInfo ---------------------------------------------
  /// Requests are never started forced-asynchronous, so nothing is switched: E_NOTIMPL.
  HRESULT Switch(const ProtocolData&) override { return E_NOTIMPL; }
  HRESULT ReportProgress(ULONG statusCode, const std::string& statusText) override;
  HRESULT ReportData(DWORD flags, ULONG progress, ULONG progressMax) override;
  HRESULT ReportResult(HRESULT result, DWORD error, const std::string& text) override;
  HRESULT GetBindInfo(DWORD* bindFlags) override;

 protected:
  /// The content type, before the first bytes. [any thread]
  virtual void OnContentType(const std::string& type) = 0;
  /// The next bytes of the data. [any thread]
  virtual void OnBytes(const char* bytes, std::size_t size) = 0;
  /// The end of the request, once: S_OK after the last byte, else the failure. [any thread]
  virtual void OnEnd(HRESULT result) = 0;

 private:
  /// Reads what the protocol has now; the end of data ends the request.
  void Drain();
  void End(HRESULT result);

  CNerbPlugProt m_protocol;
  std::vector<char> m_buffer;
  std::mutex m_endLock;
  bool m_ended = false;
};

} // namespace pathwarden
