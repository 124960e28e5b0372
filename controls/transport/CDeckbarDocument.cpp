/*
 * Links the panel view to the song's player in both directions. Downward, each query or command
 * becomes one parameter read or write through the Get and Set helpers, which treat a missing
 * connection as a failed call. Upward, player notifications and time ticks are turned into window
 * messages for whatever view window is registered, and are dropped when there is none. MPConnect
 * has to succeed before the parameter calls have anything to talk to, and MPDisconnect returns the
 * object to its unconnected state. Picture reads run beside this, with one request slot per
 * picture property.
 */
#include "controls/transport/CDeckbarDocument.h"

#include "platform/com/InterfaceFields.h"
#include "platform/com/SinkConnection.h"
#include "platform/com/WideText.h"
#include "shared/pictures/CResourceStream.h"

#include <algorithm>

namespace transport {

namespace {

/// The position parameter's record.
struct PositionRecord {
  LONGLONG time = 0;
  DWORD format = MPTIME_MUSIC;
  DWORD reserved = 0;
};

/// The loop parameter's record.
struct LoopRecord {
  // These presets double as the answer of GetLoopRange when there is no player or the read fails.
  LONGLONG start = 0;
  LONGLONG end = kDefaultSongEnd;
  DWORD format = MPTIME_MUSIC;
  DWORD reserved = 0;
};

/// The playback speed parameter's record.
struct SpeedRecord {
  LONG percent = 100;
  LONG flag = 0;
};

/// The record-ready parameter's record: the state out, the mixer channel in.
struct RecordReadyRecord {
  LONG state = 0;
  LONG channel = 0;
};

// The helpers pass sizeof of the record to the player, so the size is part of the call. The sums
// are 8+4+4 = 16, 8+8+4+4 = 24 and twice 4+4 = 8; a field added or reordered with padding would
// stop the build here.
static_assert(sizeof(PositionRecord) == 16 && sizeof(LoopRecord) == 24 && sizeof(SpeedRecord) == 8 &&
              sizeof(RecordReadyRecord) == 8);

/// The mixer channels whose record-ready state the panel asks.
constexpr LONG kFirstRecordChannel = 49;
// Inclusive, so the search covers 48 channels.
constexpr LONG kLastRecordChannel = 96;
/// The speed flag word that lets GetSongEnd answer from its cache.
constexpr int kSongEndCachedFlag = 1;
/// Bit 31 of a notification's flags: the receiver should repaint.
constexpr DWORD kRepaintFlag = 0x80000000;

/// Locks a document for a scope.
class DocumentLock {
 public:
  explicit DocumentLock(CBaseDoc& document) : m_document(document) { m_document.Lock(); }
  ~DocumentLock() { m_document.Unlock(); }
  // A copy would unlock the document a second time.
  DocumentLock(const DocumentLock&) = delete;
  DocumentLock& operator=(const DocumentLock&) = delete;

 private:
  CBaseDoc& m_document;
};

// Reads one parameter with index 0. The record's type decides the size passed, so it must match
// the parameter asked for. After a false result callers put their own defaults back and do not
// rely on the record's contents.
template <class Record>
bool Get(IMPParameters* params, const GUID& param, Record& record) {
  return params && SUCCEEDED(params->MPGetParameter(param, 0, nullptr, sizeof record, &record));
}

template <class Record>
bool Set(IMPParameters* params, const GUID& param, const Record& record) {
  return params && SUCCEEDED(params->MPSetParameter(param, 0, sizeof record, &record));
}

} // namespace

CDeckbarDocument::CDeckbarDocument() = default;

// The player's pointers are raw and are given back only by MPDisconnect, which has to be called
// separately before the document goes.
CDeckbarDocument::~CDeckbarDocument() {
  Connect(nullptr);
  CancelPictureReads();
}

void CDeckbarDocument::SetFetcher(pagehost::ContentFetcher* fetcher) {
  // Cancelled before the switch, so that no request started by the old fetcher outlives its use
  // here.
  CancelPictureReads();
  m_fetcher = fetcher;
}

void CDeckbarDocument::CancelPictureReads() {
  for (auto& read : m_pictureReads) read.reset();
}

HRESULT CDeckbarDocument::Connect(INerbSink* sink) {
  m_pSink = com::ComPtr<INerbSink>(sink);
  return S_OK;
}

HRESULT CDeckbarDocument::MPConnect(IUnknown* player, _MPINITIALISE_MODE mode, IMPNotificationSink* notify,
                                    IMPTimeSink* time) {
  // Tested before the old connection is dropped: a call refused here leaves an existing connection
  // as it was.
  if (!(mode & MPMODE_PLAY) || !player) return E_FAIL;
  // This sends the connection message too, so a successful connect reaches the view twice, first
  // without a player and then with the new one.
  MPDisconnect();
  m_pPlayer = player;
  m_pPlayer->AddRef();
  // The cookies stay local until their advise has succeeded. A member cookie of 0 therefore means
  // "not advised", and MPDisconnect undoes just the part that was done.
  DWORD notifyCookie = 0;
  DWORD timeCookie = 0;
  if (FAILED(com::QueryInto(player, m_pParams)) || FAILED(com::QueryInto(player, m_pTimeConvert)) ||
      FAILED(com::AdviseSink(player, IMPNotificationSink::kIid, notify, &notifyCookie))) {
    MPDisconnect();
    return E_FAIL;
  }
  // Stored before the time sink is advised: if that second advise fails, MPDisconnect finds this
  // cookie and takes the notification sink back.
  m_dwNotifyCookie = notifyCookie;
  if (FAILED(com::AdviseSink(player, IMPTimeSink::kIid, time, &timeCookie))) {
    MPDisconnect();
    return E_FAIL;
  }
  m_dwTimeCookie = timeCookie;
  SendToView(kMsgConnectionChanged);
  return S_OK;
}

// The player is released last because both unadvise calls go through it. Clearing the cookies
// afterwards keeps a repeated call from unadvising twice.
HRESULT CDeckbarDocument::MPDisconnect() {
  com::ReleaseAndClear(m_pParams);
  com::ReleaseAndClear(m_pTimeConvert);
  if (m_pPlayer && m_dwNotifyCookie) com::UnadviseSink(m_pPlayer, IMPNotificationSink::kIid, m_dwNotifyCookie);
  if (m_pPlayer && m_dwTimeCookie) com::UnadviseSink(m_pPlayer, IMPTimeSink::kIid, m_dwTimeCookie);
  com::ReleaseAndClear(m_pPlayer);
  m_dwNotifyCookie = 0;
  m_dwTimeCookie = 0;
  SendToView(kMsgConnectionChanged);
  return S_OK;
}

HRESULT CDeckbarDocument::MPNotify(const tagMPMSG* message) {
  if (!message) return S_OK;
  struct Route {
    const GUID* type;
    UINT message;  ///< 0: nothing is posted
    // Whether the notification's dwValue travels as the message's lParam; otherwise lParam is 0.
    bool withValue;
  };
  static constexpr Route kRoutes[] = {
      {&MPMSG_LOOP_CHANGED, kMsgLoopChanged, false},
      {&MPMSG_TRANSPORT_CHANGED, kMsgTransportChanged, true},
      {&MPMSG_TRACK_VALUE_CHANGED, kMsgTransportChanged, true},
      {&MPMSG_PLAY_TEMPO_CHANGED, kMsgSpeedChanged, false},
      {&MPMSG_TRANSPOSE_CHANGED, 0, false},
      {&MPMSG_SETUP_SENT, kMsgSetupSent, false},
  };
  // Held while posting, which only queues messages and does not wait for the view.
  DocumentLock hold(*this);
  const auto route = std::find_if(std::begin(kRoutes), std::end(kRoutes),
                                  [&](const Route& r) { return *r.type == message->guidType; });
  // An unlisted type ends here, so its repaint flag is ignored as well.
  if (route == std::end(kRoutes)) return S_OK;
  // A transpose change has message 0 and can cause only the repaint. A loop change with flags
  // 0x80000000 posts two messages, the loop message first.
  if (route->message) Post(route->message, route->withValue ? static_cast<LPARAM>(message->dwValue) : 0);
  if (message->dwFlags & kRepaintFlag) Post(kMsgRepaint);
  return S_OK;
}

HRESULT CDeckbarDocument::MPOnTime(LONGLONG) {
  // The tick's time is not passed on; the message only says that the position moved.
  Post(kMsgTimeMoved);
  return S_OK;
}

void CDeckbarDocument::Post(UINT message, LPARAM lParam) {
  // The window is loaded once into a local, so the test and the call use the same value even if
  // the UI thread clears it in between.
  if (const sys::HWND window = m_viewWindow.load()) sys::PostMessage(window, message, 0, lParam);
}

// Sent, not posted: the view handles the message before this returns and may call back into the
// document, so callers must have their members in a consistent state first.
void CDeckbarDocument::SendToView(UINT message) {
  if (const sys::HWND window = m_viewWindow.load()) sys::SendMessage(window, message, 0, 0);
}

short CDeckbarDocument::GetPanelPattern() const { return m_owner.panelPattern ? m_owner.panelPattern() : 0; }

BOOL CDeckbarDocument::ReadTransport(DWORD* word) {
  *word = 0;
  return Get(m_pParams, MPPARAM_TRANSPORT, *word) ? TRUE : FALSE;
}

// A failed read writes nothing, since a word built from 0 would clear the player's other bits.
// Clearing 0x01 in 0x11 writes 0x10, and the loop bit survives.
BOOL CDeckbarDocument::SetTransportBit(DWORD bit, bool on) {
  DWORD word = 0;
  if (!ReadTransport(&word)) return FALSE;
  word = on ? (word | bit) : (word & ~bit);
  return Set(m_pParams, MPPARAM_TRANSPORT, word) ? TRUE : FALSE;
}

BOOL CDeckbarDocument::IsPlaying() {
  DWORD word = 0;
  return ReadTransport(&word) && (word & kTransportPlaying);
}

BOOL CDeckbarDocument::IsRecordOn() {
  DWORD word = 0;
  return ReadTransport(&word) && (word & kTransportRecord);
}

BOOL CDeckbarDocument::IsRecording() {
  DWORD word = 0;
  // Recording needs both bits: 0x13 counts, while 0x02 means record is switched on but the player
  // stands still.
  constexpr DWORD both = kTransportPlaying | kTransportRecord;
  return ReadTransport(&word) && (word & both) == both;
}

BOOL CDeckbarDocument::IsLoopOn() {
  DWORD word = 0;
  return ReadTransport(&word) && (word & kTransportLoop);
}

BOOL CDeckbarDocument::SetLoop(BOOL on, BOOL write) {
  if (!write) return TRUE;
  return SetTransportBit(kTransportLoop, on);
}

BOOL CDeckbarDocument::Stop() {
  DWORD word = 0;
  if (!ReadTransport(&word)) return TRUE;
  BOOL result = TRUE;
  // The write stands before "&& result", so it runs whatever came earlier. Each write reads the
  // word afresh and keeps the previous change: 0x13 becomes 0x12, then 0x10.
  if (word & kTransportPlaying) result = SetTransportBit(kTransportPlaying, false) && result;
  if (word & kTransportRecord) result = SetTransportBit(kTransportRecord, false) && result;
  return result;
}

BOOL CDeckbarDocument::LocateForward() {
  switch (CompareLocationToEnd()) {
    case -1: return SetTransportBit(kTransportNextMeasure, true);
    case 0: return SetLocation(m_llSongEnd, TRUE);
    default: return TRUE;
  }
}

// Compares whole measures of the two cached times, so any two places within one measure give 0. A
// time that cannot be converted counts as measure 0; without a player both do, and the result is
// 0.
int CDeckbarDocument::CompareLocationToEnd() {
  long locationMeasure = 0, endMeasure = 0, beat = 0, tick = 0;
  if (!TimeToMeasure(GetLocation(), &locationMeasure, &beat, &tick)) locationMeasure = 0;
  if (!TimeToMeasure(m_llSongEnd, &endMeasure, &beat, &tick)) endMeasure = 0;
  return locationMeasure < endMeasure ? -1 : locationMeasure > endMeasure ? 1 : 0;
}

BOOL CDeckbarDocument::ReadLocation(std::int64_t* out) {
  DocumentLock hold(*this);
  // Cleared first, so a failed read leaves 0 and not a stale position.
  m_llLocation = 0;
  if (out) *out = 0;
  PositionRecord position;
  if (!Get(m_pParams, MPPARAM_POSITION, position)) return FALSE;
  m_llLocation = position.time;
  if (out) *out = position.time;
  return TRUE;
}

std::int64_t CDeckbarDocument::GetLocation() {
  DocumentLock hold(*this);
  return m_llLocation;
}

// The cache takes the time as given and only the player's copy is limited. With a song end of
// 11520, a time of 20000 is cached as 20000 and written as 11520.
BOOL CDeckbarDocument::SetLocation(std::int64_t time, BOOL write) {
  {
    DocumentLock hold(*this);
    m_llLocation = time;
  }
  // The player's locate runs outside the lock: the player may notify while it works.
  if (!write) return TRUE;
  return WritePosition(LimitToSongEnd(time));
}

// Neither limits the time nor updates the cached location; SetLocation does both around it.
BOOL CDeckbarDocument::WritePosition(std::int64_t time) {
  PositionRecord position;
  position.time = time;
  return Set(m_pParams, MPPARAM_POSITION, position) ? TRUE : FALSE;
}

// Asking for the cache is not enough: the speed's flag word must also be 1, and a failed speed
// read gives 0 and so leads to a real read. A failed read of the end replaces the cached value
// with the default.
std::int64_t CDeckbarDocument::GetSongEnd(BOOL useCache) {
  if (useCache) {
    int flag = 0;
    GetPlaySpeed(&flag);
    if (flag == kSongEndCachedFlag) return m_llSongEnd;
  }
  LONGLONG end = kDefaultSongEnd;
  if (!Get(m_pParams, MPPARAM_SONG_END, end)) end = kDefaultSongEnd;
  m_llSongEnd = end;
  return end;
}

// Limits only from above; a negative time passes unchanged.
std::int64_t CDeckbarDocument::LimitToSongEnd(std::int64_t time) const { return std::min(time, m_llSongEnd); }

BOOL CDeckbarDocument::GetLoopRange(std::int64_t* start, std::int64_t* end) {
  LoopRecord loop;
  BOOL result = TRUE;
  // Having no player is not a failure: the preset range comes back with TRUE. With a cached song
  // end of 7680 the preset 0 .. 11520 is reported as 0 .. 7680.
  if (m_pParams && !Get(m_pParams, MPPARAM_LOOP, loop)) {
    loop = LoopRecord{};
    result = FALSE;
  }
  if (start) *start = LimitToSongEnd(loop.start);
  if (end) *end = LimitToSongEnd(loop.end);
  return result;
}

BOOL CDeckbarDocument::SetLoopRange(std::int64_t start, std::int64_t end, BOOL write) {
  DocumentLock hold(*this);
  LoopRecord loop;
  loop.start = LimitToSongEnd(start);
  loop.end = LimitToSongEnd(end);
  if (!write || !m_pParams) return TRUE;
  return Set(m_pParams, MPPARAM_LOOP, loop) ? TRUE : FALSE;
}

int CDeckbarDocument::GetPlaySpeed(int* flag) {
  SpeedRecord speed;
  if (!Get(m_pParams, MPPARAM_PLAY_TEMPO, speed)) speed = SpeedRecord{};
  if (flag) *flag = speed.flag;
  return speed.percent;
}

BOOL CDeckbarDocument::SetPlaySpeed(int percent, BOOL write) {
  // Kept before the write and not taken back when the write fails.
  m_nSpeed = percent;
  if (!write) return TRUE;
  return Set(m_pParams, MPPARAM_PLAY_TEMPO, SpeedRecord{percent, 0}) ? TRUE : FALSE;
}

BOOL CDeckbarDocument::HasRecordReadyChannel() {
  if (!m_pParams) return FALSE;
  for (LONG channel = kFirstRecordChannel; channel <= kLastRecordChannel; ++channel) {
    // Built anew for each channel, because the player's answer comes back in the same record that
    // carries the question.
    RecordReadyRecord ready{0, channel};
    // One failed read ends the search as "none ready"; later channels are not asked.
    if (!Get(m_pParams, MPPARAM_TRACK_VALUE, ready)) return FALSE;
    if (ready.state == 1) return TRUE;
  }
  return FALSE;
}

BOOL CDeckbarDocument::TimeToMeasure(std::int64_t time, long* measure, long* beat, long* tick) {
  // Converted into locals first, so the caller's variables stay untouched on failure.
  DWORD m = 0, b = 0, t = 0;
  if (!m_pTimeConvert || FAILED(m_pTimeConvert->MPTimeToMeasure(time, MPTIME_MUSIC, 0, &m, &b, &t))) return FALSE;
  *measure = static_cast<long>(m);
  *beat = static_cast<long>(b);
  *tick = static_cast<long>(t);
  return TRUE;
}

BOOL CDeckbarDocument::MeasureToTime(long measure, long beat, long tick, std::int64_t* time) {
  LONGLONG converted = 0;
  if (!m_pTimeConvert ||
      FAILED(m_pTimeConvert->MPMeasureToTime(static_cast<DWORD>(measure), static_cast<DWORD>(beat),
                                             static_cast<DWORD>(tick), &converted, MPTIME_MUSIC, 0)))
    return FALSE;
  *time = converted;
  return TRUE;
}

BOOL CDeckbarDocument::SelectInPage() {
  if (!m_pSink) return FALSE;
  return m_pSink->Select(m_owner.identity) >= 0 ? TRUE : FALSE;
}

void CDeckbarDocument::LoadPicture(int which, PictureArrived arrived) {
  if (which < 0 || which >= kPicturePropertyCount) return;
  // The old read of this property is cancelled even when the new address turns out to be empty.
  m_pictureReads[which].reset();
  const std::wstring address = m_owner.pictureText ? m_owner.pictureText(which) : std::wstring();
  if (!m_fetcher || address.empty()) return;
  std::unique_ptr<pagehost::FetchRequest> request;
  // The callback captures only `arrived`, not the document. A failed read is not reported to the
  // receiver.
  const auto done = [arrived = std::move(arrived)](HRESULT result, std::vector<unsigned char> bytes) {
    if (FAILED(result) || !arrived) return;
    com::ComPtr<pictures::CResourceStream> stream =
        com::MakeObject<pictures::CResourceStream>(bytes.data(), bytes.size());
    // The stream is lent for the call: the local reference goes when this returns, so a receiver
    // that keeps it needs its own.
    arrived(stream.Get());
  };
  // A refused address (outside the page's content) starts nothing; the button keeps its picture.
  if (m_fetcher->Fetch(com::ToUtf8(address), kMaxPictureBytes, done, request) == S_OK)
    m_pictureReads[which] = std::move(request);
}

} // namespace transport
