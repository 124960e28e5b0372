/*
 * Decodes one event by the high four bits of its first byte; the low four matter only from 0xF0 to
 * 0xFF. The Cursor works on the caller's own position, so each read moves the caller on, and a
 * read that fails leaves a mark that is tested once, after the switch. Long data stays in the
 * ZwsEvent, with the record pointing into it. The event's time is not set here.
 */
#include "song/files/ZwsEventReader.h"

#include "platform/com/WideText.h"

namespace songfiles {

using namespace song;

namespace {

// Bounded reads over one event; any read past the end marks the reader failed.
class Cursor {
 public:
  Cursor(Bytes bytes, std::size_t& pos) : m_bytes(bytes), m_pos(pos) {}
  bool Ok() const { return m_ok; }
  std::uint8_t Byte() {
    if (m_pos >= m_bytes.size()) return Fail(), 0;
    return m_bytes[m_pos++];
  }
  std::uint32_t Be32() {
    if (m_pos > m_bytes.size() || m_bytes.size() - m_pos < 4) return Fail(), 0;
    const std::uint32_t v = ReadBE32(m_bytes.data() + m_pos);
    m_pos += 4;
    return v;
  }
  /// A variable-length count, then that many bytes.
  std::vector<std::uint8_t> Counted() {
    std::uint32_t n = 0;
    // The count is held against the bytes left before the vector is built, so a damaged count
    // fails without a large allocation.
    if (!ReadVarLen(m_bytes, m_pos, n) || n > m_bytes.size() - m_pos) return Fail(), std::vector<std::uint8_t>{};
    std::vector<std::uint8_t> out(m_bytes.begin() + static_cast<std::ptrdiff_t>(m_pos),
                                  m_bytes.begin() + static_cast<std::ptrdiff_t>(m_pos + n));
    m_pos += n;
    return out;
  }
  void Skip(std::size_t n) {
    if (n > m_bytes.size() - m_pos) return Fail();
    m_pos += n;
  }

 private:
  void Fail() {
    m_ok = false;
    // With the position at the end, later reads of a byte or a word fail too and yield 0, so the
    // switch can run on without testing each read.
    m_pos = m_bytes.size();
  }
  Bytes m_bytes;
  std::size_t& m_pos;
  bool m_ok = true;
};

void SetLong(ZwsEvent& out, std::uint32_t type, std::vector<std::uint8_t> bytes) {
  out.data.type = type;
  out.longBytes = std::move(bytes);
  // Taken after the move, since the pointer must be that of the buffer out now owns; it holds only
  // until longBytes changes.
  out.data.longData = out.longBytes.data();
  out.data.longSize = static_cast<std::uint32_t>(out.longBytes.size());
}

} // namespace

bool ReadZwsEvent(Bytes bytes, std::size_t& pos, const WaveDurationFn& waveDuration,
                  ZwsEvent& out, std::string& error) {
  out = ZwsEvent{};
  const std::size_t at = pos;
  Cursor c(bytes, pos);
  const std::uint8_t kind = c.Byte();
  SongEventData& d = out.data;
  const auto shortData = [&](std::uint32_t type, int count) {
    d.type = type;
    for (int i = 0; i < count; ++i) d.data[i] = c.Byte();
  };
  switch (kind >> 4) {
    case 0x1: shortData(MPNRPN, 4); break;
    case 0x2: shortData(MPRPN, 4); break;
    case 0x3: shortData(MPPATCH, 3); break;
    case 0x4: {
      c.Skip(4);
      const std::vector<std::uint8_t> path = c.Counted();
      const std::string text(path.begin(), path.end());
      out.wavePath = com::FromUtf8(text);
      // The record points at wavePath's characters, so wavePath must be set first. longData then
      // points at the record inside out, so a copied or moved ZwsEvent would still point into the
      // old object.
      out.wave = {out.wavePath.data(), 0, waveDuration ? waveDuration(text) : 0};
      d.type = MPWAVE;
      d.longData = reinterpret_cast<std::uint8_t*>(&out.wave);
      d.longSize = sizeof out.wave;
      break;
    }
    case 0x5: {
      const std::vector<std::uint8_t> first = c.Counted();
      // The two strings are joined in reverse: a stored "A" then "B" become "B A".
      std::vector<std::uint8_t> text = c.Counted();
      text.push_back(' ');
      text.insert(text.end(), first.begin(), first.end());
      SetLong(out, MPMCI, std::move(text));
      break;
    }
    case 0x6: {
      const std::uint8_t note = c.Byte();
      const std::uint8_t velocity = c.Byte();
      const std::uint32_t duration = c.Be32() * 2;
      const std::vector<std::uint8_t> message = c.Counted();
      // Four leading bytes, then the doubled duration with its low byte first, then the message: a
      // stored 240 becomes 480, packed as E0 01 00 00.
      std::vector<std::uint8_t> packed = {0, note, velocity, 64};
      for (int i = 0; i < 4; ++i) packed.push_back(static_cast<std::uint8_t>(duration >> (8 * i)));
      packed.insert(packed.end(), message.begin(), message.end());
      SetLong(out, MPSEQLONG, std::move(packed));
      break;
    }
    case 0x9:
      d.type = MPNOTE_ON;
      d.data[0] = c.Byte();
      d.data[1] = c.Byte();
      d.data[2] = 64;
      // Doubled in 64 bits and then capped: 0x80000000 would wrap to 0 in 32 bits, but gives
      // INT32_MAX here.
      d.length = static_cast<std::int32_t>(std::min<std::uint64_t>(std::uint64_t{c.Be32()} * 2, INT32_MAX));
      break;
    case 0xA: shortData(MPPOLY_AFTER, 2); break;
    case 0xB: shortData(MPCNTRL_CHNG, 2); break;
    case 0xC: shortData(MPPROG_CHNG, 1); break;
    case 0xD: shortData(MPAFTER_TOUCH, 1); break;
    case 0xE: shortData(MPPITCH_BEND, 2); break;
    case 0xF:
      if (kind == 0xF0 || kind == 0xF7) {
        SetLong(out, kind == 0xF0 ? MPSYS_EX1 : MPSYS_EX2, c.Counted());
      } else if (kind == 0xFF) {
        const std::uint8_t type = c.Byte();
        std::vector<std::uint8_t> payload = c.Counted();
        const bool portSelect = payload.size() == 4 && payload[0] == 0x43 && payload[1] == 0x00 &&
                                payload[2] == 0x01;
        // The payload has been read by now, so the position already stands past the dropped event.
        if (type == 0x2F || portSelect) break;  // no event
        payload.insert(payload.begin(), type);
        SetLong(out, MPMETA, std::move(payload));
      } else {
        error = "unknown zws event kind at offset " + std::to_string(at);
        return false;
      }
      break;
    default:
      error = "unknown zws event kind at offset " + std::to_string(at);
      return false;
  }
  if (!c.Ok()) {
    error = "zws event at offset " + std::to_string(at) + " runs past the end";
    return false;
  }
  return true;
}

} // namespace songfiles
