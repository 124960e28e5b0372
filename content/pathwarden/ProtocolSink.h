#pragma once
// What the content protocol reports to the URL layer that runs a request, and what it asks of
// it: the sink of progress, data and the result, and the bind information of the request.
// The URL layer guarantees that both outlive the request's Terminate.

#include "platform/com/HResult.h"

#include <string>

namespace pathwarden {

/// The result of a read that has no data yet.
inline constexpr HRESULT E_PENDING = MakeHResult(0x8000000A);

/// Start flags of a request (grfPI).
inline constexpr DWORD PI_FORCE_ASYNC = 0x4;
/// Bind flags of a request (grfBINDF).
inline constexpr DWORD BINDF_NEEDFILE = 0x40;

/// The flags of ReportData.
inline constexpr DWORD BSCF_FIRSTDATANOTIFICATION = 0x1;
inline constexpr DWORD BSCF_INTERMEDIATEDATANOTIFICATION = 0x2;
inline constexpr DWORD BSCF_LASTDATANOTIFICATION = 0x4;
inline constexpr DWORD BSCF_DATAFULLYAVAILABLE = 0x8;

/// The progress codes of ReportProgress.
enum BindStatus : ULONG {
  BINDSTATUS_FINDINGRESOURCE = 1,
  BINDSTATUS_CONNECTING = 2,
  BINDSTATUS_SENDINGREQUEST = 11,
  BINDSTATUS_CACHEFILENAMEAVAILABLE = 14,
  BINDSTATUS_VERIFIEDMIMETYPEAVAILABLE = 22,
};

/// What Switch hands the URL layer and the URL layer hands back to Continue.
struct ProtocolData {
  DWORD flags = 0;
  DWORD state = 0;
};

/// The URL layer's side of one request. Any of the methods may be called from the read-ahead
/// thread of a large member.
class IInternetProtocolSink {
 public:
  /// Asks the URL layer to call Continue(data) later, on its own thread.
  virtual HRESULT Switch(const ProtocolData& data) = 0;
  /// A progress report with its text (a content type, a file path, or empty).
  virtual HRESULT ReportProgress(ULONG statusCode, const std::string& statusText) = 0;
  /// `progress` of `progressMax` bytes can now be read. A failure ends the announcement.
  virtual HRESULT ReportData(DWORD flags, ULONG progress, ULONG progressMax) = 0;
  /// The end of the request with its result, error and text.
  virtual HRESULT ReportResult(HRESULT result, DWORD error, const std::string& text) = 0;

 protected:
  ~IInternetProtocolSink() = default;
};

/// The bind information of one request.
class IInternetBindInfo {
 public:
  /// The bind flags (grfBINDF) of the request.
  virtual HRESULT GetBindInfo(DWORD* bindFlags) = 0;

 protected:
  ~IInternetBindInfo() = default;
};

} // namespace pathwarden
