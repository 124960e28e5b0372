// CVersepaneDocument: construction, the player connection, notifications and the saved state.
#include "plugins/lyrics/CVersepaneDocument.h"

#include "platform/archive/CArchive.h"
#include "platform/archive/StreamBytes.h"
#include "platform/registry/Registry.h"
#include "platform/storage/MemoryStream.h"
#include "player/ProjectValueKeys.h"

#include <algorithm>

namespace lyrics {

using pluginsdk::CExtDoc;
// The class name and schema given here go into the record Save writes and Load checks, so changing
// the name makes states stored earlier fail to load.
IMPLEMENT_SERIAL(CVersepaneDocument, CExtDoc, VERSIONABLE_SCHEMA | 1)

namespace {

// The class record (tag, schema, name length, "CVersepaneDocument") and the two state bytes.
constexpr ULONGLONG kStateStreamSize = 2 + 2 + 2 + 18 + 2;

} // namespace

// Load only parks the saved bytes in the m_loaded members; the display members keep their defaults
// here. A missing or unreadable value is not an error and leaves those defaults in force.
CVersepaneDocument::CVersepaneDocument() : pluginsdk::CExtDoc(CLSID_VersepanePage) {
  const std::optional<std::vector<BYTE>> saved =
      registry::ReadBinary(HKEY_LOCAL_MACHINE, kKaraokeStateKey, kKaraokeStateValue);
  if (!saved) return;
  com::ComPtr<IStream> stream;
  if (SUCCEEDED(storage::CreateMemoryStream(*saved, stream.Put()))) Load(stream.Get());
}

CVersepaneDocument::~CVersepaneDocument() { SaveStateToRegistry(); }

// Goes through Save, so the registry value has the same layout as a persisted stream and the
// constructor can read it back with Load. A failure before the write leaves the previous value in
// place.
void CVersepaneDocument::SaveStateToRegistry() {
  com::ComPtr<IStream> stream;
  if (FAILED(storage::CreateMemoryStream(stream.Put())) || FAILED(Save(stream.Get(), TRUE))) return;
  std::vector<std::uint8_t> bytes;
  if (FAILED(storage::ReadWholeStream(stream.Get(), bytes))) return;
  // A user who may not write the machine's settings keeps the state of this session only.
  registry::WriteBinary(HKEY_LOCAL_MACHINE, kKaraokeStateKey, kKaraokeStateValue, bytes);
}

void CVersepaneDocument::SetViewWindow(sys::HWND window) {
  sys::CriticalSectionLock hold(DocumentLock());
  m_view = window;
}

void CVersepaneDocument::SetViewRepaint(IVersepaneViewRepaint* view) {
  sys::CriticalSectionLock hold(DocumentLock());
  m_repaint = view;
}

void CVersepaneDocument::SetTextSystem(IFontEnumerator* enumerator, ITextMeasure* measure) {
  sys::CriticalSectionLock hold(DocumentLock());
  m_enumerator = enumerator;
  m_measure = measure;
}

// The width is kept twice: m_clientWidth serves GetTextWidth, the copy in m_metrics serves the
// page layouts. Both must change together. Nothing is laid out again here.
void CVersepaneDocument::SetClientSize(int width, int height) {
  sys::CriticalSectionLock hold(DocumentLock());
  m_clientWidth = width;
  m_clientHeight = height;
  m_metrics.clientWidth = width;
}

HRESULT CVersepaneDocument::MPConnect(IUnknown* player, IMPAsyncOutput* output,
                                      _MPINITIALISE_MODE mode, DWORD timeContext,
                                      DWORD* queueFlags) {
  // Tested before anything is written, so a refused mode leaves the caller's queue flags
  // untouched.
  if (!(mode & MPMODE_PLAY)) return E_FAIL;
  // The document takes no event batches from the player's queues.
  if (queueFlags) *queueFlags = 0;
  const HRESULT hr = CExtDoc::MPConnect(player, output, mode, timeContext, queueFlags);
  // E_UNEXPECTED alone passes through unchanged; every other failure is reported as E_FAIL, and
  // m_connected is set only after success.
  if (FAILED(hr)) return hr == E_UNEXPECTED ? hr : E_FAIL;
  m_connected = true;
  return S_OK;
}

HRESULT CVersepaneDocument::MPDisconnect() {
  m_connected = false;
  return CExtDoc::MPDisconnect();
}

HRESULT CVersepaneDocument::MPOnTime(LONGLONG time) {
  // The base call comes before the notice, so the view does not handle a tick ahead of the time it
  // announces.
  CExtDoc::MPOnTime(time);
  PostNotice(kNoticeTick, 0);
  return S_OK;
}

HRESULT CVersepaneDocument::MPNotify(tagMPMSG* message) {
  if (!message) return E_POINTER;
  {
    // The inner scope releases the lock before the base class handles the message. PostNotice
    // takes the same lock again inside it, which a critical section allows its owning thread.
    sys::CriticalSectionLock hold(DocumentLock());
    const GUID& type = message->guidType;
    if (type == MPMSG_DATA_CHANGED || type == MPMSG_KEY_CHANGED) {
      // With a reset pending the whole song is going to be read again, so queueing single changes
      // would be wasted work.
      if (!m_resetPending) HandleChange(*message);
    } else if (type == MPMSG_SETUP_SENT) {
      // Without a window the reset notice would reach nobody, and a pending flag set here would
      // keep later song changes from being queued.
      if (m_view) {
        // Several setup messages before the view reacts produce a single reset notice.
        if (!m_resetPending) {
          m_resetPending = true;
          PostNotice(kNoticeReset, 0);
        }
        // Re-reads queued earlier are covered by the coming reset. The flag and the queue are
        // cleared together, so the next change after the reset posts its notice again.
        if (m_changePending) {
          m_changePending = false;
          m_pending.Clear();
        }
      }
    } else if (type == MPMSG_TRANSPOSE_CHANGED) {
      PostNotice(kNoticeTranspose, 0);
    } else if (type == CHORD_HIGH_POSITION) {
      PostNotice(kNoticeHighPosition, 0);
    } else if (type == CHORD_CAPO) {
      PostNotice(kNoticeCapo, 0);
    }
    // A notice may ask for a repaint; while a refresh is on its way, that refresh repaints.
    if ((message->dwFlags & 0x80000000u) && m_repaint && !m_changePending && !m_resetPending)
      m_repaint->InvalidateView();
  }
  return CExtDoc::MPNotify(message);
}

void CVersepaneDocument::PostNotice(UINT message, WPARAM wParam) {
  sys::HWND view = nullptr;
  {
    sys::CriticalSectionLock hold(DocumentLock());
    // The handle is copied under the lock and used after this scope, so PostNotice itself does not
    // hold the lock while posting.
    view = m_view;
  }
  if (view) sys::PostMessage(view, message, wParam, 0);
}

HRESULT CVersepaneDocument::GetClassID(CLSID* classId) {
  if (!classId) return E_POINTER;
  *classId = CLSID_VersepaneDocument;
  return S_OK;
}

// S_FALSE is also a success code, so callers must compare with S_OK rather than use SUCCEEDED.
HRESULT CVersepaneDocument::IsDirty() { return m_modified ? S_OK : S_FALSE; }

HRESULT CVersepaneDocument::Save(IStream* stream, BOOL clearDirty) {
  if (!stream) return E_POINTER;
  try {
    archive::StreamSink sink(stream);
    CArchive ar(sink);
    ar.WriteClass(GetThisClass());
    // Closing flushes the class record to the stream; the two state bytes are then written
    // directly and must follow it.
    ar.Close();
  } catch (const CArchiveException&) {
    return E_FAIL;
  }
  sys::CriticalSectionLock hold(DocumentLock());
  // A state loaded but not yet applied by a rebuild is still the user's: it is saved as it came.
  const BYTE state[2] = {m_stateLoaded ? m_loadedGuitarView : static_cast<BYTE>(m_guitarView),
                         m_stateLoaded ? m_loadedTextSize : static_cast<BYTE>(m_textSize)};
  ULONG written = 0;
  const HRESULT hr = stream->Write(state, sizeof state, &written);
  // A stream may report success after a short write; that becomes STG_E_WRITEFAULT, and the
  // modified flag stays set.
  if (FAILED(hr) || written != sizeof state) return FAILED(hr) ? hr : STG_E_WRITEFAULT;
  if (clearDirty) m_modified = false;
  return S_OK;
}

HRESULT CVersepaneDocument::Load(IStream* stream) {
  if (!stream) return E_POINTER;
  try {
    archive::StreamSource source(stream);
    CArchive ar(source);
    UINT schema = 0;
    const CRuntimeClass* stored = ar.ReadClass(GetThisClass(), &schema);
    // Closing gives the stream back the bytes read ahead: it then stands after the record.
    ar.Close();
    // A record naming another class is refused before any state byte is read, so the loaded state
    // stays as it was.
    if (stored != GetThisClass()) return E_FAIL;
  } catch (const CArchiveException&) {
    return E_FAIL;
  }
  sys::CriticalSectionLock hold(DocumentLock());
  m_modified = false;
  BYTE state[2] = {};
  ULONG read = 0;
  // Both bytes are read into a local first: a stream with only one left fails here without
  // changing half of the stored state.
  if (FAILED(stream->Read(state, sizeof state, &read)) || read != sizeof state) return E_FAIL;
  m_loadedGuitarView = state[0];
  m_loadedTextSize = state[1];
  // From here until the state is applied, Save writes these loaded bytes instead of m_guitarView
  // and m_textSize.
  m_stateLoaded = true;
  return S_OK;
}

// The size is fixed: 6 bytes of record header, 18 of class name and 2 of state make 26. It depends
// on the length of the class name.
HRESULT CVersepaneDocument::GetSizeMax(ULONGLONG* size) {
  if (!size) return E_POINTER;
  *size = kStateStreamSize;
  return S_OK;
}

// Works from the keys in m_texts and the current shift, so a name formatted earlier goes stale
// when capo, transposition, guitar view or high position changes. Chord data that cannot be
// transposed gives an empty name. Takes no lock itself.
std::string CVersepaneDocument::ChordNameAt(std::int64_t time, std::string_view data) const {
  chords::ChordSymbol chord;
  if (!TransposeChordForDisplay(m_texts.keys, time, data, Shift(), chord)) return {};
  return FormatChordName(chord);
}

ChordShift CVersepaneDocument::Shift() const {
  return {m_transposition, m_capo, m_guitarView == 1, m_highPosition};
}

// The code page follows from the language of the song's information texts, not from the lyric
// font. The result is built anew on each call and returned by value, so it stays usable after the
// lock is released.
SongInformation CVersepaneDocument::Information() {
  sys::CriticalSectionLock hold(DocumentLock());
  return BuildSongInformation(m_texts, CodePageOfLanguage(KnownLanguage(m_texts.InformationLanguage())));
}

// Each of these getters builds the full information and keeps one field; a caller needing several
// pays for the work each time.
std::string CVersepaneDocument::GetTitle() { return Information().title; }
std::string CVersepaneDocument::GetPerformer() { return Information().performer; }
std::string CVersepaneDocument::GetLyricist() { return Information().lyricist; }
std::string CVersepaneDocument::GetComposer() { return Information().composer; }

} // namespace lyrics
