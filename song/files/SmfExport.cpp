#include "song/files/CFileManager.h"

#include "platform/storage/AtomicFile.h"
#include "song/EventKinds.h"
#include "song/files/ExportList.h"
#include "song/files/FileErrors.h"

#include <cstring>

namespace songfiles {

using namespace song;

namespace {

constexpr std::uint8_t kFormat0Header[] = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x03, 0xC0};
constexpr std::uint8_t kFormat1Header[] = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 1, 0x03, 0xC0};
constexpr std::size_t kTrackCountOffset = 10;

bool IsWritableEvent(const SongEventData& e) {
  switch (e.type) {
    case MPNOTE_OFF: case MPNOTE_ON: case MPPOLY_AFTER: case MPCNTRL_CHNG: case MPPROG_CHNG:
    case MPAFTER_TOUCH: case MPPITCH_BEND: case MPSYS_EX1: case MPSYS_EX2:
      return true;
    case MPMETA:
      // The song's own sequencer-specific events (7F 43 00) stay inside the program; those of
      // other makers go out with the rest.
      return e.longSize >= 1 && !IsSequencerSpecificMeta(e);
    default:
      return false;
  }
}

void EncodeEvent(const SongEventData& e, std::vector<std::uint8_t>& out) {
  const auto channel = static_cast<std::uint8_t>(e.channel & 15);
  switch (e.type) {
    case MPNOTE_OFF: case MPNOTE_ON: case MPPOLY_AFTER: case MPCNTRL_CHNG: case MPPITCH_BEND:
      out.insert(out.end(), {static_cast<std::uint8_t>(EventTypeToStatus(e.type) | channel),
                             e.data[0], e.data[1]});
      break;
    case MPPROG_CHNG: case MPAFTER_TOUCH:
      out.insert(out.end(), {static_cast<std::uint8_t>(EventTypeToStatus(e.type) | channel), e.data[0]});
      break;
    case MPSYS_EX1: case MPSYS_EX2:
      out.push_back(e.type == MPSYS_EX1 ? 0xF0 : 0xF7);
      WriteVarLen(e.longSize, out);
      out.insert(out.end(), e.longData, e.longData + e.longSize);
      break;
    default:  // MPMETA
      out.insert(out.end(), {0xFF, e.longData[0]});
      WriteVarLen(e.longSize - 1, out);
      out.insert(out.end(), e.longData + 1, e.longData + e.longSize);
      break;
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

// Writes the events with their delta times; false, writing nothing more, when an event lies
// further after the one before than a delta time can say.
bool WriteEvents(const std::vector<SongEventData>& events, std::vector<std::uint8_t>& out) {
  std::int32_t previous = 0;
  for (const SongEventData& e : events) {
    if (!IsWritableEvent(e)) continue;
    const std::int64_t delta = std::int64_t{e.time} - previous;
    if (delta > kLargestDelta) return false;
    WriteVarLen(static_cast<std::uint32_t>(delta), out);
    previous = e.time;
    EncodeEvent(e, out);
  }
  return true;
}

bool WriteTrackChunk(const char* id, const std::vector<SongEventData>& events,
                     std::vector<std::uint8_t>& out) {
  std::size_t start = 0;
  BeginChunk(id, out, start);
  if (!WriteEvents(events, out)) return false;
  EndChunk(out, start);
  return true;
}

// A format 1 track chunk: for tracks other than the master, the port-select event (the port's
// place among the usable device ports, 0xFF when it is not one) and the track name come first.
bool WriteSmf1TrackChunk(CVelmoDoc& doc, const SongTrackInfo& info,
                         const std::vector<SongEventData>& events, std::vector<std::uint8_t>& out) {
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
  if (!WriteEvents(events, out)) return false;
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
  const auto collect = [&](ExportList& list, Position track) {
    list.AddTrack(doc, track, track == masterPos, m_smpte, m_smpteSubFrames);
  };
  const auto finish = [&](ExportList& list) {
    list.ApplyPlayOrder(doc);
    list.Expand();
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
    song.Expand();
    out.assign(std::begin(kFormat0Header), std::end(kFormat0Header));
    if (!WriteTrackChunk("MTrk", song.Events(), out)) return tooFar();
    if (type == kSaveSmfKv && (!WriteTrackChunk("KvIH", info.Events(), out) ||
                               !WriteTrackChunk("KvKM", karaoke.Events(), out)))
      return tooFar();
    return true;
  }
  out.assign(std::begin(kFormat1Header), std::end(kFormat1Header));
  std::uint16_t count = 0;
  if (type == kSaveSmf1) {
    for (Position p = masterPos; p; p = p->next) {
      ExportList track;
      collect(track, p);
      if (track.Events().empty()) continue;
      finish(track);
      if (!WriteSmf1TrackChunk(doc, doc.GetTrack(p)->Info(), track.Events(), out))
        return tooFar();
      ++count;
    }
  } else {
    const CMidiPortMap* ports = doc.MidiOutputPorts();
    for (std::uint32_t n = 0; n < 4; ++n) {
      ExportList chunk;
      if (n == 0 && masterPos) collect(chunk, masterPos);
      const std::uint16_t port = ports ? ports->FindNthPort(n, kPortTypeDevice) : 0;
      if (port)
        for (Position p = masterPos ? masterPos->next : nullptr; p; p = p->next)
          if (doc.GetTrack(p)->Info().port == port) collect(chunk, p);
      finish(chunk);
      SongTrackInfo info;
      info.index = static_cast<std::int32_t>(n + 1);
      info.port = port;
      if (!WriteSmf1TrackChunk(doc, info, chunk.Events(), out)) return tooFar();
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
