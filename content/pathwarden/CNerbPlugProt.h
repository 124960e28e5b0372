#pragma once
// One request of the content protocol: an x-nerb URL is served from a package member, a
// bookkeeping document, a style sheet or a stock image; an x-nerblib URL configures the package
// library query of its "handle" and serves a built-in navigator page. Large members are read
// ahead by a CNerbFileBuffer. The URL layer drives a request as Start (or Start and Continue),
// data announcements to its sink, Reads until S_FALSE, then Terminate.

#include "content/pathwarden/CChunkQueue.h"
#include "content/pathwarden/CNerbFileBuffer.h"
#include "content/pathwarden/ContentUrl.h"
#include "content/pathwarden/ProtocolSink.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Stream.h"

#include <memory>
#include <mutex>
#include <string>

namespace pathwarden {

/// The failure text every failed binding reports.
inline constexpr char kCouldNotOpenFile[] = "Couldn't open file";

class CNerbPlugProt final : public ReadAheadOwner {
 public:
  /// Members up to this size are announced at once; larger ones are read ahead.
  static constexpr ULONG kDirectMemberLimit = 65536;

  CNerbPlugProt() = default;
  /// Stops the read-ahead, closes the data source and terminates a request left running.
  ~CNerbPlugProt();
  CNerbPlugProt(const CNerbPlugProt&) = delete;
  CNerbPlugProt& operator=(const CNerbPlugProt&) = delete;

  /// Parses the URL and binds its source. S_OK; E_PENDING after asking the sink to Switch
  /// (PI_FORCE_ASYNC); else the failure, reported to the sink as "Couldn't open file".
  HRESULT Start(const std::string& url, IInternetProtocolSink* sink, IInternetBindInfo* bindInfo, DWORD startFlags);
  /// Runs the binding a forced-asynchronous Start put off. E_FAIL for a state other than 0.
  HRESULT Continue(const ProtocolData& data);
  /// Reports E_ABORT (or the failure `reason`) to the sink. S_OK.
  HRESULT Abort(HRESULT reason);
  /// Ends the request: the sink and bind information are let go. S_OK.
  HRESULT Terminate();
  HRESULT Suspend() { return E_NOTIMPL; }
  HRESULT Resume() { return E_NOTIMPL; }
  /// Copies the next bytes. S_OK; S_FALSE at the end of data; E_PENDING while the read-ahead has
  /// none buffered; E_FAIL when the source fails. [any thread]
  HRESULT Read(void* buffer, ULONG size, ULONG* read);
  /// Moves in a member stream. E_FAIL for a source that is not a plain member stream.
  HRESULT Seek(LONGLONG move, DWORD origin, ULONGLONG* newPosition);
  HRESULT LockRequest();
  HRESULT UnlockRequest();

  /// Announces `count` more bytes to the sink; the last announcement also reports the result.
  /// E_ABORT after Terminate or without the module. [any thread]
  HRESULT ReportDataAvailable(ULONG count) override;
  /// Reports the failure of a member that could not be read to its end to the sink, as a
  /// failed binding ("Couldn't open file"); nothing after Terminate. [read-ahead thread]
  void ReportReadFailure() override;

  /// The content type of a path by its ending: "text/xml" for ".xml" (a query behind it
  /// allowed), else the registered type of the ending, else "text/xml"; empty without a '.'.
  static std::string GetContentType(const std::string& path);

  /// The size of the data being served.
  ULONG TotalSize() const;

 private:
  enum class Source { None, File, Memory, Stream, ReadAhead };

  HRESULT Bind();
  HRESULT BindXNerb();
  HRESULT BindPackageMember();
  /// The built-in page style sheet, for a content folder that holds none.
  HRESULT BuiltInPageStyleSheet(IStream** stream);
  HRESULT BindNavigator();
  /// Serves `stream` (when `found` succeeded) as the whole data. E_FAIL without a stream.
  HRESULT ServeStream(HRESULT found, IStream* stream);
  HRESULT ServeFile(const std::string& path);
  void ReportFailure();
  void OpenCacheFile();
  void FinishCacheFile();
  void EndOfData();
  /// Appends the page to the chunk queue, a template's placeholders expanded.
  void ExpandPageText(const std::u16string& text, bool isTemplate);
  /// The value of a query key of the request's URL; empty when missing.
  std::string QueryValue(const char* key) const;

  std::recursive_mutex m_requestLock;  // announcements and Terminate
  mutable std::mutex m_counterLock;    // counters, first-data flag, cache file writes

  ContentScheme m_scheme = ContentScheme::None;
  std::string m_url;
  ContentUrlParts m_parts;
  std::string m_handle;
  IInternetProtocolSink* m_sink = nullptr;
  IInternetBindInfo* m_bindInfo = nullptr;
  DWORD m_startFlags = 0;
  DWORD m_bindFlags = 0;

  ULONG m_announced = 0;
  ULONG m_delivered = 0;
  ULONG m_total = 0;
  int m_emptyReads = 0;

  Source m_source = Source::None;
  int m_file = -1;
  com::ComPtr<IStream> m_stream;
  std::unique_ptr<CNerbFileBuffer> m_readAhead;
  std::unique_ptr<CChunkQueue> m_chunks;

  int m_cacheFile = -1;
  std::string m_cacheFilePath;

  bool m_firstData = true;
  bool m_locked = false;
  bool m_terminated = false;
};

} // namespace pathwarden
