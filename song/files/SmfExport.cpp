#include "song/files/CFileManager.h"

#include "platform/storage/AtomicFile.h"
#include "player/EventStatus.h"
#include "song/EventKinds.h"
#include "song/files/ExportList.h"
#include "song/files/FileErrors.h"

#include <algorithm>
#include <cstring>

namespace songfiles {

using namespace song;

namespace {

constexpr std::uint8_t kFormat0Header[] = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x03, 0xC0};
constexpr std::uint8_t kFormat1Header[] = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 1, 0x03, 0xC0};
constexpr std::size_t kTrackCountOffset = 10;

// Writes a channel message of status `status` (with channel nibble 0) at `at`, which has room for
// it, and returns the end of what it wrote: program change and channel pressure carry one data
// byte, the others two.
inline std::uint8_t* PutChannelMessage(std::uint8_t status, const SongEventData& e, std::uint8_t* at) {
  *at++ = static_cast<std::uint8_t>(status | (e.channel & 15));
  *at++ = e.data[0];
  if ((status & 0xE0) != 0xC0) *at++ = e.data[1];
  return at;
}

constexpr bool IsChannelStatus(std::uint8_t status) { return status >= 0x80 && status < 0xF0; }

// Writes the message of an event at `at`, which has room for it, and returns the end of what
// it wrote; null for an event that a file does not carry (nothing counts as written then).
std::uint8_t* EncodeEvent(const SongEventData& e, std::uint8_t* at) {
  // Channel messages first, told apart by their status byte rather than a switch over the
  // type bits.
  const std::uint8_t status = player::EventTypeToStatus(e.type);
  if (IsChannelStatus(status)) return PutChannelMessage(status, e, at);
  switch (e.type) {
    case MPSYS_EX1: case MPSYS_EX2:
      *at++ = e.type == MPSYS_EX1 ? 0xF0 : 0xF7;
      at = PutVarLen(e.longSize, at);
      return std::copy(e.longData, e.longData + e.longSize, at);
    case MPMETA:
      // The song's own sequencer-specific events (7F 43 00) stay inside the program; those of
      // other makers go out with the rest.
      if (e.longSize < 1 || IsSequencerSpecificMeta(e)) return nullptr;
      *at++ = 0xFF;
      *at++ = e.longData[0];
      at = PutVarLen(e.longSize - 1, at);
      return std::copy(e.longData + 1, e.longData + e.longSize, at);
    default:
      return nullptr;
  }
}

void BeginChunk(const char* id, std::vector<std::uint8_t>& out, std::size_t& start) {
  start = out.size();
  out.insert(out.end(), id, id + 4);
  AppendBE32(0, out);
}

void EndChunk(std::vector<std::uint8_t>& out, std::size_t start) {
  out.insert(out.end(), {0x00, 0xFF, 0x2F, 0x00});
  PatchBE32(out, start + 4, static_cast<std::uint32_t>(out.size() - start - 8));
}

// The largest delta time a file can carry.
constexpr std::int64_t kLargestDelta = 0x0FFFFFFF;

// Bytes that most events take (a delta time and a three-byte message): room made ahead.
constexpr std::size_t kTypicalEventBytes = 5;

// The most bytes an event takes besides its long data: a delta time, a status, a meta type
// and a length.
constexpr std::size_t kMostEventBytes = 4 + 2 + 4;

// Appends events with their delta times; after an event that lies further after the one before
// than a delta time can say, it writes nothing more and has failed. The bytes go straight into
// the output, which is kept sized ahead of the writing and cut back to what was written when
// the encoder goes.
class EventEncoder {
 public:
  EventEncoder(std::vector<std::uint8_t>& out, std::size_t expectedBytes) : m_out(out) {
    const std::size_t used = out.size();
    m_out.resize(used + expectedBytes);
    m_at = m_out.data() + used;
    m_end = m_out.data() + m_out.size();
  }
  ~EventEncoder() { m_out.resize(Used()); }
  EventEncoder(const EventEncoder&) = delete;
  EventEncoder& operator=(const EventEncoder&) = delete;

  // The delta time and the message are written in one go past what counts as written; an
  // event that the file does not carry, or that lies too far after the one before, is then
  // left out of the count again. A channel message with a delta time in range and room ahead,
  // most of a song, is written right here; everything else takes the general way.
  void Put(const SongEventData& e) {
    const std::int64_t delta = std::int64_t{e.time} - m_previous;
    const std::uint8_t status = player::EventTypeToStatus(e.type);
    if (IsChannelStatus(status) && delta <= kLargestDelta && !m_failed &&
        m_end - m_at >= static_cast<std::ptrdiff_t>(kMostEventBytes)) {
      m_at = PutChannelMessage(status, e, PutVarLen(static_cast<std::uint32_t>(delta), m_at));
      m_previous = e.time;
      return;
    }
    PutAnyEvent(e, delta);
  }
  bool Failed() const { return m_failed; }

 private:
  [[gnu::noinline]] void PutAnyEvent(const SongEventData& e, std::int64_t delta) {
    if (m_failed) return;
    const bool isLong = e.type == MPSYS_EX1 || e.type == MPSYS_EX2 || e.type == MPMETA;
    std::uint8_t* at = Room(kMostEventBytes + (isLong ? e.longSize : 0));
    std::uint8_t* end = EncodeEvent(e, PutVarLen(static_cast<std::uint32_t>(delta), at));
    if (!end) return;
    if (delta > kLargestDelta) {
      m_failed = true;
      return;
    }
    m_previous = e.time;
    m_at = end;
  }

  std::size_t Used() const { return static_cast<std::size_t>(m_at - m_out.data()); }

  // Where the next bytes go, with room for `bytes` of them: more than expected came, so the
  // room grows by half of what was written.
  std::uint8_t* Room(std::size_t bytes) {
    if (static_cast<std::size_t>(m_end - m_at) < bytes) {
      const std::size_t used = Used();
      m_out.resize(used + std::max(bytes, used / 2));
      m_at = m_out.data() + used;
      m_end = m_out.data() + m_out.size();
    }
    return m_at;
  }

  std::vector<std::uint8_t>& m_out;
  std::uint8_t* m_at = nullptr;   ///< where the next event goes
  std::uint8_t* m_end = nullptr;  ///< the end of the room made ahead
  std::int32_t m_previous = 0;
  bool m_failed = false;
};

// Writes the events of `list`, expanded when `expand` is set, in one walk; false when an event
// lies too far after the one before.
bool WriteEvents(const ExportList& list, bool expand, std::vector<std::uint8_t>& out) {
  const std::size_t expected = kTypicalEventBytes * list.Events().size() * (expand ? 2 : 1);
  const std::size_t needed = out.size() + expected;
  // Growing geometrically, so that many chunks do not copy the file again each.
  if (needed > out.capacity()) out.reserve(std::max(needed, 2 * out.capacity()));
  EventEncoder encoder(out, expected);
  if (expand) {
    list.Expand([&](const SongEventData& e) { encoder.Put(e); });
  } else {
    for (const SongEventData& e : list.Events()) encoder.Put(e);
  }
  return !encoder.Failed();
}

bool WriteTrackChunk(const char* id, const ExportList& list, bool expand, std::vector<std::uint8_t>& out) {
  std::size_t start = 0;
  BeginChunk(id, out, start);
  if (!WriteEvents(list, expand, out)) return false;
  EndChunk(out, start);
  return true;
}

// A format 1 track chunk of the expanded list: for tracks other than the master, the
// port-select event (the port's place among the usable device ports, 0xFF when it is not one)
// and the track name come first.
bool WriteSmf1TrackChunk(CVelmoDoc& doc, const SongTrackInfo& info, const ExportList& list,
                         std::vector<std::uint8_t>& out) {
  std::size_t start = 0;
  BeginChunk("MTrk", out, start);
  if (info.index != 0) {
    std::uint32_t place = 0xFF;
    const CMidiPortMap* ports = doc.MidiOutputPorts();
    if (!ports || info.port < 0 || info.port > 0xFFFF ||
        !ports->CountPortsOfKind(static_cast<std::uint16_t>(info.port), kPortTypeDevice, place))
      place = 0xFF;
    out.insert(out.end(), {0x00, 0xFF, 0x7F, 0x04, 0x43, 0x00, 0x01, static_cast<std::uint8_t>(place)});
    if (!info.name.empty()) {
      out.insert(out.end(), {0x00, 0xFF, 0x03});
      WriteVarLen(static_cast<std::uint32_t>(info.name.size()), out);
      out.insert(out.end(), info.name.begin(), info.name.end());
    }
  }
  if (!WriteEvents(list, true, out)) return false;
  EndChunk(out, start);
  return true;
}

bool IsKvInfoText(const SongEventData& e) {
  return e.type == MPMETA && e.longSize >= 5 && e.longData[0] == 0x01 &&
         (std::memcmp(e.longData + 1, "Kvhd", 4) == 0 || std::memcmp(e.longData + 1, "Kvln", 4) == 0);
}

bool IsKaraokeEvent(const SongEventData& e) {
  return e.type == MPMETA && e.longSize >= 1 && (e.longData[0] == 0x05 || e.longData[0] == 0x07);
}

} // namespace

bool CFileManager::BuildSmf(std::int32_t type, std::vector<std::uint8_t>& out) {
  out.clear();
  if (!m_doc) return Fail("no document");
  if (type != kSaveSmf0 && type != kSaveSmf1 && type != kSaveSmfKv && type != kSaveSmfPorts)
    return Fail("unknown save type " + std::to_string(type));
  CVelmoDoc& doc = *m_doc;
  SongLockHold hold(doc.Lock(), CSongLock::Shared);
  const auto tooFar = [&] {
    out.clear();
    return Fail("an event lies more than " + std::to_string(kLargestDelta) +
                " ticks after the one before it, more than a MIDI file can hold");
  };
  const Position masterPos = doc.GetFirstTrackPosition();
  // Room for the whole file at once: each chunk reserving only its own would copy the file
  // again for every few chunks.
  std::size_t events = 0;
  for (Position p = masterPos; p; p = p->next) events += CountTrackEvents(doc, p);
  out.reserve(sizeof kFormat1Header + 2 * kTypicalEventBytes * events);
  const auto collect = [&](ExportList& list, Position track) {
    list.AddTrack(doc, track, track == masterPos, m_smpte, m_smpteSubFrames);
  };
  if (type == kSaveSmf0 || type == kSaveSmfKv) {
    ExportList song;
    for (Position p = masterPos; p; p = p->next) collect(song, p);
    song.ApplyPlayOrder(doc);
    ExportList info;
    ExportList karaoke;
    if (type == kSaveSmfKv) {
      song.MoveInto(info, IsKvInfoText);
      song.MoveInto(karaoke, IsKaraokeEvent);
    }
    out.assign(std::begin(kFormat0Header), std::end(kFormat0Header));
    if (!WriteTrackChunk("MTrk", song, true, out)) return tooFar();
    if (type == kSaveSmfKv && (!WriteTrackChunk("KvIH", info, false, out) ||
                               !WriteTrackChunk("KvKM", karaoke, false, out)))
      return tooFar();
    return true;
  }
  out.assign(std::begin(kFormat1Header), std::end(kFormat1Header));
  std::uint16_t count = 0;
  // One list serves every chunk, so that its room is taken once.
  ExportList track;
  if (type == kSaveSmf1) {
    for (Position p = masterPos; p; p = p->next) {
      track.Clear();
      collect(track, p);
      if (track.Events().empty()) continue;
      track.ApplyPlayOrder(doc);
      if (!WriteSmf1TrackChunk(doc, doc.GetTrack(p)->Info(), track, out))
        return tooFar();
      ++count;
    }
  } else {
    const CMidiPortMap* ports = doc.MidiOutputPorts();
    for (std::uint32_t n = 0; n < 4; ++n) {
      track.Clear();
      if (n == 0 && masterPos) collect(track, masterPos);
      const std::uint16_t port = ports ? ports->FindNthPort(n, kPortTypeDevice) : 0;
      if (port)
        for (Position p = masterPos ? masterPos->next : nullptr; p; p = p->next)
          if (doc.GetTrack(p)->Info().port == port) collect(track, p);
      track.ApplyPlayOrder(doc);
      SongTrackInfo info;
      info.index = static_cast<std::int32_t>(n + 1);
      info.port = port;
      if (!WriteSmf1TrackChunk(doc, info, track, out)) return tooFar();
    }
    count = 4;
  }
  PatchBE16(out, kTrackCountOffset, count);
  return true;
}

bool CFileManager::ExportSong(const std::filesystem::path& path, std::int32_t type,
                              std::uint32_t smpte, std::uint32_t subFrames) {
  m_error.clear();
  SetSmpte(smpte, subFrames);
  std::vector<std::uint8_t> bytes;
  try {
    if (!BuildSmf(type, bytes)) return false;
  } catch (const std::bad_alloc&) {
    return Fail("out of memory");
  }
  const HRESULT hr = storage::ReplaceFileContent(path, bytes);
  if (FAILED(hr)) {
    ReportFileError(path.string(), CauseOfResult(hr));
    return Fail("cannot write " + path.string());
  }
  return true;
}

} // namespace songfiles
