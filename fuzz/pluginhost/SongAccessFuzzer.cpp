// Random calls of the player's song data, parameters and ports with random handles, cursors,
// flags and sizes on a small song: nothing may crash or leak, and afterwards the song's
// archive must load again.
#include "pluginhost/CPluginManager.h"
#include "pluginhost/access/ParameterTable.h"
#include "pluginhost/tests/SongFixture.h"
#include "player/TaskMemory.h"
#include "song/SongArchive.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

/// Takes the input's bytes in order; zeros once they are used up.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
  bool More() const { return m_at < m_size; }
  std::uint8_t U8() { return m_at < m_size ? m_data[m_at++] : 0; }
  std::uint32_t U32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | U8();
    return v;
  }
  void Fill(void* out, std::size_t n) {
    auto* p = static_cast<std::uint8_t*>(out);
    for (std::size_t i = 0; i < n; ++i) p[i] = U8();
  }

 private:
  const std::uint8_t* m_data;
  std::size_t m_size;
  std::size_t m_at = 0;
};

constexpr DWORD kEventTypes[] = {MPNOTE_ON,  MPNOTE_OFF, MPCNTRL_CHNG, MPPROG_CHNG, MPPITCH_BEND,
                                 MPSYS_EX1,  MPMETA,     MPWAVE,       MPNULL,      0x12345};

class Session {
 public:
  explicit Session(Bytes& in) : m_in(in) {
    m_manager.QueryInterface(IMPSongData::kIid, m_song.PutVoid());
    m_manager.QueryInterface(IMPParameters::kIid, m_params.PutVoid());
    m_manager.QueryInterface(IMPPorts::kIid, m_ports.PutVoid());
    pluginhosttest::FillSong(m_doc, 2, 2, 3);
  }

  void Run() {
    int calls = 0;
    while (m_in.More() && ++calls < 400) Step();
    // A client that goes away leaves no hold and no open step behind.
    while (SUCCEEDED(m_song->MPUnlock(1))) {
    }
    while (m_doc.UndoDepth() > 0) m_doc.EndUndo(true);
    std::vector<std::uint8_t> bytes;
    if (!song::StoreTracks(m_doc, bytes)) std::abort();
    song::CVelmoDoc copy;
    if (!song::LoadTracks(copy, bytes)) std::abort();
  }

 private:
  DWORD Handle() {
    const std::uint8_t pick = m_in.U8();
    if (pick < 200 && !m_seen.empty()) return m_seen[pick % m_seen.size()];
    return pick < 230 ? 0 : m_in.U32();
  }
  tagMPID Id() { return {Handle(), Handle(), Handle()}; }
  void Remember(const tagMPID& id) {
    for (DWORD h : {id.dwTrackID, id.dwBlockID, id.dwEventID})
      if (h && m_seen.size() < 256) m_seen.push_back(h);
  }
  _MPDATA_TYPE Type() { return static_cast<_MPDATA_TYPE>(m_in.U8() % 5); }
  static std::int32_t Small(std::uint32_t v) { return static_cast<std::int32_t>(v % 40000) - 1000; }

  /// A record of `type` with fuzzed fields and valid pointers.
  void Record(_MPDATA_TYPE type) {
    Reset();
    if (type == MPDATA_TRACK) {
      m_track.dwKind = m_in.U8() % 6;
      m_track.dwFlags = m_in.U8();
      m_track.dwPortID = m_in.U8() % 4;
      m_track.dwCh = m_in.U8() % 20;
      m_track.lTranspose = static_cast<std::int8_t>(m_in.U8());
      m_track.dwTrackNumber = m_in.U8() % 100;
      m_track.pszName = (m_in.U8() & 1) ? const_cast<OLECHAR*>(L"Track") : nullptr;
    } else if (type == MPDATA_BLOCK) {
      m_block.dwKind = m_in.U8() % 6;
      m_block.dwFlags = m_in.U8();
      m_block.rtStart = Small(m_in.U32());
      m_block.rtLength = Small(m_in.U32());
      m_block.eTimeFormat = MPTIME_MUSIC;
      m_block.pszName = (m_in.U8() & 1) ? const_cast<OLECHAR*>(L"Block") : nullptr;
    } else {
      m_event.eStatus = static_cast<_MPEVENT_TYPE>(kEventTypes[m_in.U8() % std::size(kEventTypes)]);
      m_event.dwState = m_in.U8();
      m_event.dwCh = m_in.U8();
      m_event.rtTime = Small(m_in.U32());
      m_event.eTimeFormat = MPTIME_MUSIC;
      if (m_event.eStatus == MPWAVE) {
        m_event.MPWaveFile = {const_cast<OLECHAR*>(L"/nowhere/take.wav"), 0, Small(m_in.U32())};
      } else if (m_event.eStatus & MPEVENT_LONG_MASK) {
        m_in.Fill(m_longData, sizeof m_longData);
        m_event.dwSize = m_in.U8() % (sizeof m_longData + 1);
        m_event.pData = m_longData;
      } else {
        m_event.lLength = Small(m_in.U32());
        m_in.Fill(&m_event.byPost1, 4);
      }
    }
  }
  void* Info(_MPDATA_TYPE type) {
    if (type == MPDATA_TRACK) return &m_track;
    if (type == MPDATA_BLOCK) return &m_block;
    return &m_event;
  }
  /// Empty records for a read (a failed read leaves them so).
  void Reset() {
    m_track = {};
    m_block = {};
    m_event = {};
  }
  /// Frees what a read handed out.
  void Clean(_MPDATA_TYPE type) {
    if (type == MPDATA_TRACK) {
      player::TaskFree(m_track.pszName);
      if (m_track.pUnkExtData) m_track.pUnkExtData->Release();
    } else if (type == MPDATA_BLOCK) {
      player::TaskFree(m_block.pszName);
      if (m_block.pUnkExtData) m_block.pUnkExtData->Release();
    } else if (type == MPDATA_EVENT) {
      ClearMPEvent(m_event);
    }
    Reset();
  }

  void Step() {
    switch (m_in.U8() % 14) {
      case 0: {
        const DWORD mode = m_in.U8() % 3;
        m_song->MPLock(mode, (m_in.U8() & 3) ? L"Fuzz" : nullptr);
        break;
      }
      case 1: m_song->MPUnlock(m_in.U8() & 1); break;
      case 2:
      case 3: {
        const _MPDATA_TYPE type = Type();
        tagMPID id = Id();
        DWORD cursor = (m_in.U8() & 1) ? Handle() : 0;
        const DWORD filter = m_in.U32();
        const std::uint8_t how = m_in.U8() % 4;
        Reset();
        if (how == 0) m_song->MPGetFirst(&id, type, Info(type), &cursor, filter);
        if (how == 1) m_song->MPGetNext(&id, type, Info(type), &cursor, filter);
        if (how == 2) m_song->MPGetPrev(&id, type, Info(type), &cursor, filter);
        if (how == 3) m_song->MPGet(&id, type, Info(type), filter);
        Clean(type);
        Remember(id);
        if (cursor && m_seen.size() < 256) m_seen.push_back(cursor);
        break;
      }
      case 4: {
        const _MPDATA_TYPE type = Type();
        tagMPID id = Id();
        Record(type);
        m_song->MPSet(&id, type, Info(type), m_in.U32() & ~DWORD{0x2});
        Remember(id);
        break;
      }
      case 5: {
        const _MPDATA_TYPE type = Type();
        tagMPID id = Id();
        Record(type);
        m_song->MPInsert(&id, type, Info(type));
        Remember(id);
        break;
      }
      case 6: {
        tagMPID src = Id();
        tagMPID dst = Id();
        const auto format = static_cast<_MPTIME_FORMAT>(m_in.U8() % 6);
        m_song->MPMove(Type(), &src, &dst, Small(m_in.U32()), format);
        Remember(dst);
        break;
      }
      case 7: {
        tagMPID id = Id();
        m_song->MPDelete(Type(), &id);
        break;
      }
      case 8: {
        tagMPID id = Id();
        m_song->MPSelect(Type(), m_in.U8() % 3, m_in.U32(), (m_in.U8() & 1) ? &id : nullptr, 0, 0,
                         0);
        break;
      }
      case 9: {
        LPOLESTR name = nullptr;
        m_song->MPGetUndoName(&name, m_in.U8() & 1);
        player::TaskFree(name);
        m_song->MPUndo(m_in.U8() & 1);
        m_song->MPReserved(0, 0, 0, 0, 0, 0);
        break;
      }
      case 10:
      case 11: Parameter(); break;
      case 12: {
        MPPORTLIST list{};
        m_ports->MPGetPorts(m_in.U8() & 1, &list);
        for (DWORD i = 0; i < list.cPorts; ++i) player::TaskFree(list.pPorts[i].pszName);
        player::TaskFree(list.pPorts);
        break;
      }
      default: {
        DWORD id = m_in.U8() % 8;
        GUID guid = (m_in.U8() & 1) ? m_lastPort : GUID{};
        LPOLESTR name = (m_in.U8() & 1) ? player::TaskStrDup(L"Port") : nullptr;
        if (m_in.U8() & 1) {
          m_ports->MPGetPortInfo(&id, &guid, &name);
          m_lastPort = guid;
        } else {
          m_ports->MPRemovePort(id);
        }
        player::TaskFree(name);
        break;
      }
    }
  }

  /// A parameter call: a known identifier (or a random one), the right size or a random one,
  /// a value of random bytes whose pointer fields are made valid.
  void Parameter() {
    const auto table = pluginhost::access::ParameterTable();
    const std::uint8_t pick = m_in.U8();
    GUID id{};
    if (pick < 240) {
      id = table[pick % table.size()].id;
    } else {
      m_in.Fill(&id, sizeof id);
    }
    const bool set = m_in.U8() & 1;
    const pluginhost::access::ParameterEntry* entry = nullptr;
    for (const auto& e : table)
      if (e.id == id) entry = &e;
    const int size = entry ? (set ? entry->set.size : entry->get.size) : 0;
    DWORD bytes = (m_in.U8() & 3) && size > 0 ? static_cast<DWORD>(size) : m_in.U8() % 80;
    alignas(8) std::uint8_t value[96];
    m_in.Fill(value, sizeof value);
    if (id == MPPARAM_TRANSPORT) value[0] &= ~0x3;  // starting the transport waits for a thread
    if (id == MPPARAM_PROJECT_VALUE) {
      auto* record = reinterpret_cast<pluginhost::ParameterRecord*>(value);
      record->value = VARIANT{};
      record->value.vt = VT_I4;
    }
    if (id == MPPARAM_PLUGIN_WINDOW) {
      auto* request = reinterpret_cast<MPPLUGINWINDOW*>(value);
      request->pszClsid = L"{00000000-0000-0000-0000-000000000000}";
      request->pEntry = nullptr;
      request->pRect = nullptr;
    }
    if (id == MPPARAM_UNDO_GROUP || id == MPPARAM_UNDO_GROUP_EX)
      reinterpret_cast<MPUNDOGROUP*>(value)->pszName = (value[4] & 1) ? L"Group" : nullptr;
    if (set) {
      m_params->MPSetParameter(id, m_in.U32(), bytes, (m_in.U8() & 7) ? value : nullptr);
      return;
    }
    LONGLONG change = 0;
    const HRESULT hr = m_params->MPGetParameter(id, m_in.U32(), &change, bytes, value);
    if (SUCCEEDED(hr) && id == MPPARAM_AUDIO_PORTS) {
      auto* ports = reinterpret_cast<MPAUDIOPORTS*>(value);
      if (ports->pTable) {
        player::TaskFree(ports->pTable->summary.pszFirstName);
        player::TaskFree(ports->pTable->pEntries);
        player::TaskFree(ports->pTable);
      }
    }
  }

  Bytes& m_in;
  song::CVelmoDoc m_doc;
  pluginhost::CPluginManager m_manager{&m_doc, 0};
  com::ComPtr<IMPSongData> m_song;
  com::ComPtr<IMPParameters> m_params;
  com::ComPtr<IMPPorts> m_ports;
  std::vector<DWORD> m_seen;
  GUID m_lastPort{};
  _MPTRACKINFO m_track{};
  _MPBLOCKINFO m_block{};
  tagMPEVENT m_event{};
  std::uint8_t m_longData[32] = {};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes in(data, size);
  Session session(in);
  session.Run();
  return 0;
}
