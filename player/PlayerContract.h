#pragma once
// The player contract: records, enumerations, identifiers, result codes and interfaces through
// which a song's player object and its clients (plug-ins, page controls, the program's own
// clients) talk. Every deliverable that speaks to the player includes this header unchanged.
//
// Records that cross a component border by pointer keep their field order; fields that hold a
// pointer are pointer-sized, so on 64-bit builds tagMPEVENT, _MPTRACKINFO and _MPBLOCKINFO are
// larger than their 32-bit sizes (64, 36 and 48 bytes). Records without pointers (tagMPMSG,
// tagMPID, tagMPWAVEFILE's time fields) keep their exact sizes and offsets. Records that are
// stored or streamed are written field by field, never as memory images.

#include "platform/com/Guid.h"
#include "platform/com/HResult.h"
#include "platform/com/Unknown.h"
#include "platform/com/Storage.h"

#include <cstddef>

// ---- Enumerations ---------------------------------------------------------------------------

/// Unit of a time value beside it.
enum _MPTIME_FORMAT : DWORD {
  MPTIME_REFERENCE = 1, ///< 100-ns units from the song start, through the tempo map
  MPTIME_MUSIC = 2,     ///< ticks, 960 per quarter note
  MPTIME_SAMPLES = 4,   ///< samples; refused by every host conversion
};

/// Kind of song item an IMPSongData call or a notification addresses.
enum _MPDATA_TYPE : DWORD { MPDATA_TRACK = 1, MPDATA_BLOCK = 2, MPDATA_EVENT = 3 };

/// Connection mode handed to IMPInitialise::MPConnect.
enum _MPINITIALISE_MODE : DWORD { MPMODE_INPUT = 0, MPMODE_PLAY = 1, MPMODE_OFFLINE = 2 };

/// What the host does with an event sent through IMPAsyncOutput::MPOutput.
enum _MPASYNC_MODE : DWORD { MPSENDTOPORT = 1, MPRECORD = 2, MPSENDRECORD = 3 };

/// Event type, one bit per type; filters OR them together.
enum _MPEVENT_TYPE : DWORD {
  MPNULL = 0x1,
  MPNRPN = 0x2,
  MPRPN = 0x4,
  MPPATCH = 0x8,
  MPSEQSHORT = 0x10,
  MPNOTE_OFF = 0x20,
  MPNOTE_ON = 0x40,
  MPPOLY_AFTER = 0x80,
  MPCNTRL_CHNG = 0x100,
  MPPROG_CHNG = 0x200,
  MPAFTER_TOUCH = 0x400,
  MPPITCH_BEND = 0x800,
  MPSYS_EX1 = 0x10000,
  MPSYS_EX2 = 0x20000,
  MPMCI = 0x40000,
  MPSEQLONG = 0x80000,
  MPMETA = 0x100000,
  MPWAVE = 0x200000,
};

inline constexpr DWORD MPEVENT_SHORT_MASK = 0xFFF;     ///< all short types
inline constexpr DWORD MPEVENT_LONG_MASK = 0x3F0000;   ///< long types (and MPWAVE)
inline constexpr DWORD MPEVENT_ALL_MASK = 0x3F0FFF;    ///< every event type

/// Read flags OR-ed into the filter or flags word of the IMPSongData read calls.
inline constexpr DWORD MPINFO_NAME = 0x10000000;
inline constexpr DWORD MPINFO_EXTDATA = 0x20000000;
inline constexpr DWORD MPFILTER_SELECTED = 0x80000000;
/// Bit of an MPSet mask that writes the selection.
inline constexpr DWORD MPMASK_SELECTION = 0x8000;

/// Bit 2 of tagMPEVENT::dwState and of the block/track flags: the item is selected.
inline constexpr DWORD MPSTATE_SELECTED = 0x4;

// ---- Records --------------------------------------------------------------------------------

/// A clip of an audio file: the path (wide, task memory, owned by the holder) and the part of
/// the file it plays, in reference time from the start of the file.
struct tagMPWAVEFILE {
  OLECHAR* pzPath;
  LONGLONG rtSampleStart;
  LONGLONG rtSampleEnd;
};

// The event's union names its members directly (event.byPost1, event.pData), as clients of the
// contract expect; anonymous structs inside it are a common compiler extension.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
/// One player event. The holder owns the long data (pData, task memory), the wave path and one
/// reference on pUnkExtData; copies are deep.
struct tagMPEVENT {
  _MPEVENT_TYPE eStatus;
  DWORD dwState;
  IUnknown* pUnkExtData;
  DWORD dwPortID;
  DWORD dwCh;
  DWORD dwTrackID;
  LONGLONG rtTime;
  _MPTIME_FORMAT eTimeFormat;
  union {
    struct {
      LONG lLength;
      BYTE byPost1;
      BYTE byPost2;
      BYTE byPost3;
      BYTE byPost4;
    };
    struct {
      DWORD dwSize;
      BYTE* pData;
    };
    tagMPWAVEFILE MPWaveFile;
  };
};
#pragma GCC diagnostic pop

/// Names one song item by opaque 32-bit handles; 0 means none.
struct tagMPID {
  DWORD dwTrackID;
  DWORD dwBlockID;
  DWORD dwEventID;
};

/// One change notification (72 bytes). Delivered by pointer; receivers must not keep it.
struct tagMPMSG {
  GUID guidType;
  LONGLONG rtTimeFrom;
  LONGLONG rtTimeThru;
  _MPTIME_FORMAT eTimeFormat;
  DWORD dwFlags;
  DWORD dwValue;
  _MPDATA_TYPE eType;
  tagMPID SrcId;
  tagMPID DstId;
};

/// One track as clients see it.
struct _MPTRACKINFO {
  DWORD dwKind;        ///< 2 MIDI, 4 audio
  DWORD dwFlags;       ///< bit 0 solo, bit 1 mute, bit 2 current track (reads only)
  IUnknown* pUnkExtData;
  DWORD dwPortID;
  DWORD dwCh;
  DWORD dwReserved;
  LONG lTranspose;
  DWORD dwTrackNumber;
  OLECHAR* pszName;    ///< task memory, filled only with MPINFO_NAME
};

/// One block as clients see it.
struct _MPBLOCKINFO {
  DWORD dwKind;        ///< 2 normal, 4 link
  DWORD dwFlags;       ///< bit 1 state flag, bit 2 selected (reads only)
  IUnknown* pUnkExtData;
  LONGLONG rtStart;
  LONGLONG rtLength;
  _MPTIME_FORMAT eTimeFormat;
  DWORD dwLinkTrackID;
  DWORD dwLinkBlockID;
  OLECHAR* pszName;    ///< task memory, filled only with MPINFO_NAME
};

/// One MIDI port of IMPPorts::MPGetPorts.
struct MPPORTINFO {
  DWORD dwPortID;
  GUID guidPort;
  OLECHAR* pszName;
};

/// The port list of IMPPorts::MPGetPorts; the caller frees every name and the array.
struct MPPORTLIST {
  DWORD cPorts;
  MPPORTINFO* pPorts;
};

static_assert(sizeof(tagMPID) == 12);
static_assert(sizeof(tagMPMSG) == 72 && offsetof(tagMPMSG, rtTimeFrom) == 16 &&
              offsetof(tagMPMSG, eTimeFormat) == 32 && offsetof(tagMPMSG, dwFlags) == 36 &&
              offsetof(tagMPMSG, dwValue) == 40 && offsetof(tagMPMSG, eType) == 44 &&
              offsetof(tagMPMSG, SrcId) == 48 && offsetof(tagMPMSG, DstId) == 60);
static_assert(sizeof(tagMPWAVEFILE) == 24 && offsetof(tagMPWAVEFILE, rtSampleStart) == 8 &&
              offsetof(tagMPWAVEFILE, rtSampleEnd) == 16);
static_assert(sizeof(tagMPEVENT) == (sizeof(void*) == 8 ? 72 : 64));
static_assert(offsetof(tagMPEVENT, rtTime) == (sizeof(void*) == 8 ? 32 : 24));
static_assert(sizeof(_MPTRACKINFO) == (sizeof(void*) == 8 ? 48 : 36));
static_assert(sizeof(_MPBLOCKINFO) == (sizeof(void*) == 8 ? 56 : 48));
static_assert(offsetof(_MPBLOCKINFO, rtStart) == 16 && offsetof(_MPBLOCKINFO, rtLength) == 24 &&
              offsetof(_MPBLOCKINFO, eTimeFormat) == 32);

/// An all-zero message with eTimeFormat MPTIME_MUSIC. [any thread]
inline tagMPMSG InitMPMsg() {
  tagMPMSG m{};
  m.eTimeFormat = MPTIME_MUSIC;
  return m;
}

/// Frees the wave path or long data of an event with the task allocator, releases pUnkExtData
/// and leaves the record of type MPNULL. [any thread]
void ClearMPEvent(tagMPEVENT& event);

// ---- Result codes ---------------------------------------------------------------------------

inline constexpr HRESULT MPE_NOT_MUSIC_TIME = MakeHResult(0x80041100);
inline constexpr HRESULT MPE_UNSUPPORTED_FORMAT = MakeHResult(0x80041101);
inline constexpr HRESULT MPE_UNSUPPORTED_CONTEXT = MakeHResult(0x80041103);
inline constexpr HRESULT MPE_NO_ITEM = MakeHResult(0x80041200);
inline constexpr HRESULT MPE_NOT_VIRTUAL_PORT = MakeHResult(0x80041205);
inline constexpr HRESULT MPE_SELECTION_REFUSED = MakeHResult(0x80041208);
inline constexpr HRESULT MPS_EDIT_CLOSED = 0x00041206;

/// Contract version reported by IMPParameters::MPGetHostInfo.
inline constexpr DWORD MP_CONTRACT_VERSION = 0x1000C;

// ---- Parameter identifiers ------------------------------------------------------------------

inline constexpr GUID MPPARAM_TEMPO = com::GuidLiteral("{9DD48DD0-9F3F-4E80-BCB5-4482A5B5240A}");
inline constexpr GUID MPPARAM_METER = com::GuidLiteral("{9DD48DD1-9F3F-4E80-BCB5-4482A5B5240A}");
inline constexpr GUID MPPARAM_KEY = com::GuidLiteral("{9DD48DD2-9F3F-4E80-BCB5-4482A5B5240A}");
inline constexpr GUID MPPARAM_LOOP = com::GuidLiteral("{9DD48DD5-9F3F-4E80-BCB5-4482A5B5240A}");
inline constexpr GUID MPPARAM_POSITION = com::GuidLiteral("{9DD48DD6-9F3F-4E80-BCB5-4482A5B5240A}");
inline constexpr GUID MPPARAM_TRANSPORT = com::GuidLiteral("{9DD48DD7-9F3F-4E80-BCB5-4482A5B5240A}");
inline constexpr GUID MPPARAM_POST_MESSAGE =
    com::GuidLiteral("{9DD48DD8-9F3F-4E80-BCB5-4482A5B5240A}");
inline constexpr GUID MPPARAM_SEND_SETUP = com::GuidLiteral("{46378D50-4428-402A-9167-08BDB5AF61D3}");
inline constexpr GUID MPPARAM_PLAY_TEMPO = com::GuidLiteral("{0CD569AD-9151-44DB-BB9D-92580929DA29}");
inline constexpr GUID MPPARAM_TRANSPOSE = com::GuidLiteral("{A543D940-F790-4420-BB72-914E0BA1AB54}");
inline constexpr GUID MPPARAM_TRACK_VALUE =
    com::GuidLiteral("{F57A8EF8-1049-42F8-A333-E81CD888D194}");
inline constexpr GUID MPPARAM_PROJECT_VALUE =
    com::GuidLiteral("{2DA1BAC3-DB23-4C48-88D6-D9FA14584E3D}");
inline constexpr GUID MPPARAM_SONG_END = com::GuidLiteral("{DB156DD8-524D-4067-B5B5-F3E989BA82FC}");
inline constexpr GUID MPPARAM_SOFTSYNTH_QUERY =
    com::GuidLiteral("{822E13AE-34CE-42EC-9CEA-A92F8193D67E}");
inline constexpr GUID MPPARAM_TIME_CONTEXT_ON =
    com::GuidLiteral("{B97B839E-3C95-432E-8EB3-F3B151C275AD}");
inline constexpr GUID MPPARAM_PAUSE = com::GuidLiteral("{C7B497DC-07B3-4E3C-B06D-D494BAE06880}");
inline constexpr GUID MPPARAM_RECORD_SETTINGS =
    com::GuidLiteral("{F3856137-46CF-4F99-8519-81B8AF601499}");
inline constexpr GUID MPPARAM_TEMPO_MODE = com::GuidLiteral("{9F896321-6BED-11D5-BB24-00B0D0D2CEA4}");
inline constexpr GUID MPPARAM_CLICK_MODE = com::GuidLiteral("{9F896322-6BED-11D5-BB24-00B0D0D2CEA4}");
inline constexpr GUID MPPARAM_SONG_FILE_TYPE =
    com::GuidLiteral("{210C1F41-8071-11D5-BB24-00B0D0D2CEA4}");
inline constexpr GUID MPPARAM_PORT_CHANNEL =
    com::GuidLiteral("{74754761-B2B7-11D5-BB24-00B0D0D2CEA4}");
inline constexpr GUID MPPARAM_AUDIO_FORMAT =
    com::GuidLiteral("{F22745E1-C49C-11D5-92D4-00B0D0D2CEA4}");
inline constexpr GUID MPPARAM_AUDIO_PORTS = com::GuidLiteral("{24064801-C573-11D5-92D4-00B0D0D2CEA4}");
inline constexpr GUID MPPARAM_TIME_CONTEXT =
    com::GuidLiteral("{EF742C81-EFCD-11D5-92D4-00B0D0D2CEA4}");
inline constexpr GUID MPPARAM_RESTART = com::GuidLiteral("{49682FAF-57F7-4355-8909-35126EDA477E}");
inline constexpr GUID MPPARAM_LOOP_RANGE = com::GuidLiteral("{276E1C78-4F05-4B5B-8FF8-7A83EFFB7747}");
inline constexpr GUID MPPARAM_DISABLE_AUTO_STOP =
    com::GuidLiteral("{5CF98221-B26E-11D5-BB24-00B0D0D2CEA4}");
inline constexpr GUID MPPARAM_PLUGIN_WINDOW =
    com::GuidLiteral("{C2188B21-C46F-11D5-92D4-00B0D0D2CEA4}");
inline constexpr GUID MPPARAM_UNDO_GROUP = com::GuidLiteral("{A6AF6AA1-0396-11D6-92D4-00B0D0D2CEA4}");
inline constexpr GUID MPPARAM_UNDO_GROUP_EX =
    com::GuidLiteral("{A5427461-B9C5-11D6-92D6-00B0D0D2CEA4}");
/// Declared for clients; no host operation answers them.
inline constexpr GUID MPPARAM_UNANSWERED_1 =
    com::GuidLiteral("{24064802-C573-11D5-92D4-00B0D0D2CEA4}");
inline constexpr GUID MPPARAM_UNANSWERED_2 =
    com::GuidLiteral("{6C13308A-84C7-48E9-A00E-700AE5745EC6}");
inline constexpr GUID MPPARAM_UNANSWERED_3 =
    com::GuidLiteral("{7A690F2A-2CB1-4BD3-B829-075E1EE86B3F}");

// ---- Message identifiers --------------------------------------------------------------------

inline constexpr GUID MPMSG_DATA_CHANGED = com::GuidLiteral("{9DD48DE0-9F3F-4E80-BCB5-4482A5B5240A}");
inline constexpr GUID MPMSG_CORE_CHANGED = com::GuidLiteral("{9DD48DE1-9F3F-4E80-BCB5-4482A5B5240A}");
inline constexpr GUID MPMSG_DEVICE_CHANGED =
    com::GuidLiteral("{9DD48DE2-9F3F-4E80-BCB5-4482A5B5240A}");
inline constexpr GUID MPMSG_KEY_CHANGED = com::GuidLiteral("{9DD48DE3-9F3F-4E80-BCB5-4482A5B5240A}");
inline constexpr GUID MPMSG_METER_CHANGED = com::GuidLiteral("{9DD48DE4-9F3F-4E80-BCB5-4482A5B5240A}");
inline constexpr GUID MPMSG_TEMPO_CHANGED = com::GuidLiteral("{9DD48DE5-9F3F-4E80-BCB5-4482A5B5240A}");
inline constexpr GUID MPMSG_PORTS_CHANGED = com::GuidLiteral("{9DD48DE6-9F3F-4E80-BCB5-4482A5B5240A}");
inline constexpr GUID MPMSG_RESERVED_7 = com::GuidLiteral("{9DD48DE7-9F3F-4E80-BCB5-4482A5B5240A}");
inline constexpr GUID MPMSG_RESERVED_8 = com::GuidLiteral("{9DD48DE8-9F3F-4E80-BCB5-4482A5B5240A}");
inline constexpr GUID MPMSG_TRANSPORT_CHANGED =
    com::GuidLiteral("{9DD48DE9-9F3F-4E80-BCB5-4482A5B5240A}");
inline constexpr GUID MPMSG_LOOP_CHANGED = com::GuidLiteral("{9DD48DEA-9F3F-4E80-BCB5-4482A5B5240A}");
inline constexpr GUID MPMSG_RESERVED_B = com::GuidLiteral("{9DD48DEB-9F3F-4E80-BCB5-4482A5B5240A}");
inline constexpr GUID MPMSG_UNDO_CHANGED = com::GuidLiteral("{9DD48DEC-9F3F-4E80-BCB5-4482A5B5240A}");
inline constexpr GUID MPMSG_SELECTION_CHANGED =
    com::GuidLiteral("{9DD48DEE-9F3F-4E80-BCB5-4482A5B5240A}");
inline constexpr GUID MPMSG_PLAY_TEMPO_CHANGED =
    com::GuidLiteral("{D29A71A4-2D06-4FDF-A1EB-20C959F3207B}");
inline constexpr GUID MPMSG_SETUP_SENT = com::GuidLiteral("{BAEC1094-13ED-464B-BFB2-F5F06A377369}");
inline constexpr GUID MPMSG_TRACK_VALUE_CHANGED =
    com::GuidLiteral("{B0F45010-5A5D-41AA-95B4-061F641FCFBA}");
inline constexpr GUID MPMSG_RECORD_SETTINGS_CHANGED =
    com::GuidLiteral("{BFC608DD-E2A9-4754-92D2-6D06B9FEBC95}");
inline constexpr GUID MPMSG_TIME_CONTEXT_CHANGED =
    com::GuidLiteral("{ABB7EA3B-898A-4411-BEE4-50FF8C8B8C04}");
inline constexpr GUID MPMSG_THRU_CHANGED = MPMSG_TIME_CONTEXT_CHANGED;
inline constexpr GUID MPMSG_TRANSPOSE_CHANGED =
    com::GuidLiteral("{BE25FBD6-56D6-4937-AF48-73767060B255}");
inline constexpr GUID MPMSG_BLOCK_VALUE_CHANGED =
    com::GuidLiteral("{D9AB8261-755A-11D5-BB24-00B0D0D2CEA4}");
inline constexpr GUID MPMSG_WAVE_RECORDING =
    com::GuidLiteral("{F021C163-59BE-11D5-9162-00E0297591A6}");
inline constexpr GUID MPMSG_AUDIO_PORTS_CHANGED =
    com::GuidLiteral("{F021C160-59BE-11D5-9162-00E0297591A6}");
inline constexpr GUID MPMSG_STEP_NOTE_CHANGED =
    com::GuidLiteral("{EAB15801-1974-11D6-92D6-00B0D0D2CEA4}");
inline constexpr GUID MPMSG_PLUGIN_EVENT = com::GuidLiteral("{FF3E2F61-6BD1-11D5-BB24-00B0D0D2CEA4}");
/// Main-program views only; never delivered to clients.
inline constexpr GUID MPMSG_VIEW_INTERNAL = com::GuidLiteral("{260C6FF9-CB48-46D3-8803-CC79C6BE30EC}");

/// Flags of MPMSG_DATA_CHANGED.
inline constexpr DWORD MPFLAG_CHANGED = 0x10000;
inline constexpr DWORD MPFLAG_INSERTED = 0x20000;
inline constexpr DWORD MPFLAG_DELETED = 0x40000;
inline constexpr DWORD MPFLAG_MOVED = 0x80000;
inline constexpr DWORD MPFLAG_COPIED = 0x100000;
inline constexpr DWORD MPFLAG_EVENTS_CHANGED = 0x200000;

// ---- Extension-data interfaces --------------------------------------------------------------

inline constexpr IID IID_TrackExtData = com::GuidLiteral("{CAF828E2-59A3-11D5-A569-00B0D02DD148}");
inline constexpr IID IID_BlockExtData = com::GuidLiteral("{CAF828E1-59A3-11D5-A569-00B0D02DD148}");
inline constexpr IID IID_EventExtData = com::GuidLiteral("{0D8DC821-59A1-11D5-A569-00B0D02DD148}");
/// The capability a plug-in offers to be given a proxy player object.
inline constexpr IID IID_ProxyCapability =
    com::GuidLiteral("{DE2B2C61-694C-11D5-876F-00B0D06FF8A4}");
/// The default MIDI port driver (the built-in tone generator).
inline constexpr CLSID CLSID_DefaultMidiPortDriver =
    com::GuidLiteral("{16CF3150-90FF-418D-9320-0F6E0E394B21}");

#include "player/PlayerInterfaces.h"
