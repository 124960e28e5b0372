// The test plug-in module: player clients whose calls are written to a journal that tests
// read through ITestPlugin. Registered with zolm-regsvr by the tests.
#include "platform/com/ComModule.h"
#include "platform/com/ComObject.h"
#include "platform/com/ConnectionPoints.h"
#include "platform/com/WideText.h"
#include "pluginhost/CatalogInterface.h"
#include "pluginhost/tests/TestPluginIds.h"
#include "pluginhost/tests/TestSongClient.h"
#include "pluginhost/tests/TestSongClientIds.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace pluginhosttest {

namespace {

// Guards g_journal, which all instances in the module share. The mutex is not recursive, so Write
// must not be called while it is held.
std::mutex g_journalMutex;
std::string g_journal;

void Write(const std::string& line) {
  std::lock_guard lock(g_journalMutex);
  g_journal += line;
  g_journal += '\n';
}

// The fixed traits of one plug-in variety. A row's position in kBehaviours is the template
// argument used in kClasses, so reordering the rows changes what the registered classes do.
struct Behaviour {
  bool connects;
  bool formatSelect;
  bool persists;
  DWORD formats;
};

constexpr Behaviour kBehaviours[] = {
    {true, true, true, 0x3},   // full
    {false, true, true, 0x3},  // failing
    {true, false, false, 0},   // plain
    {true, true, false, 0x4},  // samples only
    {true, true, false, 0x1},  // reference time only
};

template <int Kind>
class TestPlugin final : public com::ComObject<IMPInitialise, IMPTimeSink, IMPNotificationSink,
                                               IMPFormatSelect, IPersistStream, ITestPlugin> {
  static constexpr Behaviour kBehaviour = kBehaviours[Kind];
  using Base = com::ComObject<IMPInitialise, IMPTimeSink, IMPNotificationSink, IMPFormatSelect,
                              IPersistStream, ITestPlugin>;

 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    // The class inherits these interfaces whatever its Kind, so a variety without them has to
    // refuse here, before the base finds them. IPersist is refused along with IPersistStream,
    // which derives from it.
    if ((!kBehaviour.formatSelect && iid == IMPFormatSelect::kIid) ||
        (!kBehaviour.persists && (iid == IPersistStream::kIid || iid == IPersist::kIid))) {
      if (object) *object = nullptr;
      return E_NOINTERFACE;
    }
    return Base::QueryInterface(iid, object);
  }

  // IMPInitialise
  HRESULT MPConnect(IUnknown* player, IMPAsyncOutput* async, _MPINITIALISE_MODE mode,
                    DWORD timeContext, DWORD* queueFlags) override {
    // Journalled before the refusal, so a test can see that a failing plug-in was asked to
    // connect.
    Write(m_name + ":connect");
    if (!kBehaviour.connects) return E_FAIL;
    m_queueFlags = queueFlags ? *queueFlags : 0;
    m_mode = mode;
    // Kept without a reference; SendOutput uses it until MPDisconnect clears it.
    m_async = async;
    com::ComPtr<IConnectionPointContainer> container;
    // A null player, or one without connection points, still gives a successful connect, only
    // without time and notification calls.
    if (player &&
        SUCCEEDED(player->QueryInterface(IID_IConnectionPointContainer, container.PutVoid()))) {
      // The cast picks one of several IUnknown bases, since a plain conversion from this class
      // would be ambiguous.
      Advise(container.Get(), IMPNotificationSink::kIid,
             static_cast<IMPNotificationSink*>(this), m_notifyCookie);
      Advise(container.Get(), IMPTimeSink::kIid, static_cast<IMPTimeSink*>(this), m_timeCookie);
      m_container = container;
    }
    return S_OK;
  }
  HRESULT MPDisconnect() override {
    Write(m_name + ":disconnect");
    // Both sinks are withdrawn while m_container is still set, because Unadvise looks up the
    // connection points through it.
    Unadvise(IMPNotificationSink::kIid, m_notifyCookie);
    Unadvise(IMPTimeSink::kIid, m_timeCookie);
    m_container = nullptr;
    m_async = nullptr;
    return S_OK;
  }

  // IMPTimeSink, IMPNotificationSink
  HRESULT MPOnTime(LONGLONG time) override {
    // The time is stored before the count rises, and GetCounts reads in the opposite order, so
    // whoever sees the new count gets this time or a later one.
    m_lastTime.store(time);
    ++m_onTime;
    return S_OK;
  }
  HRESULT MPNotify(tagMPMSG* message) override {
    ++m_notify;
    Write(m_name + ":notify " + std::to_string(message ? message->dwValue : 0));
    return S_OK;
  }

  // IMPFormatSelect: the process call moves the first note 60 it meets later by 1000 ticks,
  // tries to insert a note 72 at 0, and journals what it saw and got.
  HRESULT MPProcess(IMPEventList* list, void* window) override {
    DWORD position = 0;
    DWORD cursor = 0;
    tagMPEVENT event{};
    bool moved = false;
    HRESULT hr = list->MPGetFirst(&position, &event, &cursor, MPEVENT_ALL_MASK);
    // The walk ends on a failed call or on position 0, which stands for the end of the list; an
    // empty list goes straight to the insertion.
    while (SUCCEEDED(hr) && position != 0) {
      Write(m_name + ":visit " + std::to_string(event.byPost1) + "@" +
            std::to_string(event.rtTime));
      if (event.eStatus == MPNOTE_ON && event.byPost1 == 60 && !moved) {
        // The flag limits the change to one note: a note 60 at 960 is set to 1960, and meeting it
        // or another note 60 further on changes nothing.
        moved = true;
        event.rtTime += 1000;
        Write(m_name + ":set " + std::to_string(static_cast<unsigned>(
                                     list->MPSetEvent(position, &event))));
      }
      // Cleared only after MPSetEvent has used the event and before MPGetNext fills the same
      // variable again.
      ClearMPEvent(event);
      hr = list->MPGetNext(&position, &event, &cursor, MPEVENT_ALL_MASK);
    }
    tagMPEVENT inserted{};
    inserted.eStatus = MPNOTE_ON;
    inserted.dwPortID = 1;
    inserted.byPost1 = 72;
    inserted.byPost2 = 100;
    inserted.eTimeFormat = MPTIME_MUSIC;
    // Results are journalled as unsigned decimals, so success reads "insert 0" and E_FAIL reads
    // "insert 2147500037".
    Write(m_name + ":insert " + std::to_string(static_cast<unsigned>(
                                    list->MPInsertEvent(0, &inserted))));
    return S_OK;
  }
  HRESULT MPGetFormats(DWORD* current, DWORD* defaultFormat, DWORD* supported) override {
    if (supported) *supported = kBehaviour.formats;
    if (defaultFormat) *defaultFormat = MPTIME_MUSIC;
    return S_OK;
  }
  HRESULT MPSetFormat(DWORD format) override {
    Write(m_name + ":format " + std::to_string(format));
    return S_OK;
  }

  // IPersistStream: the state, with 16 bytes of room after it.
  HRESULT GetClassID(CLSID* classId) override {
    if (!classId) return E_POINTER;
    *classId = kClsidFullPlugin;
    return S_OK;
  }
  // S_OK means dirty, so a host that asks first is told to save each time.
  HRESULT IsDirty() override { return S_OK; }
  HRESULT Load(IStream* stream) override {
    std::vector<BYTE> bytes(4096);
    // Starting from 0 means a stream that delivers nothing leaves an empty state. One read takes
    // at most 4096 bytes.
    ULONG read = 0;
    stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
    m_state.assign(bytes.begin(), bytes.begin() + read);
    Write(m_name + ":load " + std::to_string(read));
    return S_OK;
  }
  HRESULT Save(IStream* stream, BOOL clearDirty) override {
    // The bytes go out without a length in front, so Load treats whatever it reads as the state.
    return stream->Write(m_state.data(), static_cast<ULONG>(m_state.size()), nullptr);
  }
  // The bound is deliberately above what Save writes: a state of 3 bytes reports 19, so a host has
  // to go by the bytes actually written.
  HRESULT GetSizeMax(ULONGLONG* size) override {
    *size = m_state.size() + 16;
    return S_OK;
  }

  // ITestPlugin
  HRESULT SetName(const char* name) override {
    m_name = name;
    return S_OK;
  }
  HRESULT ReadJournal(char* buffer, DWORD size) override {
    std::lock_guard lock(g_journalMutex);
    // Refused before the subtraction below, where 0 - 1 would wrap to a huge DWORD.
    if (size == 0) return E_INVALIDARG;
    // One byte is kept for the terminator. A journal of "a:connect" and a newline read into 5
    // bytes gives "a:co", and the cut is not reported.
    const std::size_t n = std::min<std::size_t>(g_journal.size(), size - 1);
    std::memcpy(buffer, g_journal.data(), n);
    buffer[n] = '\0';
    return S_OK;
  }
  HRESULT ClearJournal() override {
    std::lock_guard lock(g_journalMutex);
    g_journal.clear();
    return S_OK;
  }
  HRESULT GetCounts(DWORD* onTime, DWORD* notify, LONGLONG* lastTime) override {
    *onTime = m_onTime.load();
    *notify = m_notify.load();
    *lastTime = m_lastTime.load();
    return S_OK;
  }
  HRESULT SendOutput(tagMPEVENT* event, DWORD mode) override {
    // Without a connection there is no output to send through, which holds before MPConnect and
    // again after MPDisconnect.
    if (!m_async) return E_FAIL;
    return m_async->MPOutput(event, static_cast<_MPASYNC_MODE>(mode));
  }
  HRESULT SetState(const BYTE* bytes, DWORD size) override {
    m_state.assign(bytes, bytes + size);
    return S_OK;
  }
  HRESULT GetState(BYTE* bytes, DWORD* size) override {
    // On entry `size` is the room in the buffer, on return the full length of the state. Room for
    // 4 with a state of 10 copies 4 and reports 10, which tells the caller that bytes are left
    // over.
    const DWORD n = std::min<DWORD>(*size, static_cast<DWORD>(m_state.size()));
    std::memcpy(bytes, m_state.data(), n);
    *size = static_cast<DWORD>(m_state.size());
    return S_OK;
  }
  HRESULT GetConnection(DWORD* queueFlags, DWORD* mode) override {
    *queueFlags = m_queueFlags;
    *mode = m_mode;
    return S_OK;
  }

 private:
  static void Advise(IConnectionPointContainer* container, REFIID iid, IUnknown* sink,
                     DWORD& cookie) {
    com::ComPtr<IConnectionPoint> point;
    // If the point is not found the cookie stays 0, the value Unadvise takes as "nothing to
    // withdraw".
    if (SUCCEEDED(container->FindConnectionPoint(iid, point.Put()))) point->Advise(sink, &cookie);
  }
  void Unadvise(REFIID iid, DWORD& cookie) {
    com::ComPtr<IConnectionPoint> point;
    if (cookie && m_container && SUCCEEDED(m_container->FindConnectionPoint(iid, point.Put())))
      point->Unadvise(cookie);
    // Reset whatever happened above, so a second MPDisconnect does not withdraw the same cookie
    // twice.
    cookie = 0;
  }

  std::string m_name = "plugin";
  IMPAsyncOutput* m_async = nullptr;
  com::ComPtr<IConnectionPointContainer> m_container;
  DWORD m_notifyCookie = 0;
  DWORD m_timeCookie = 0;
  DWORD m_queueFlags = 0;
  DWORD m_mode = 0;
  std::atomic<DWORD> m_onTime{0};
  std::atomic<DWORD> m_notify{0};
  std::atomic<LONGLONG> m_lastTime{0};
  std::vector<BYTE> m_state;
};

class CatalogPlugin final : public com::ComObject<IMPInitialise, ICatalogCommandLine> {
 public:
  HRESULT MPConnect(IUnknown*, IMPAsyncOutput*, _MPINITIALISE_MODE, DWORD, DWORD*) override {
    return S_OK;
  }
  HRESULT MPDisconnect() override { return S_OK; }
  HRESULT PassCommandLine(LPCOLESTR text) override {
    // A null text gives "catalog:[null]" and an empty one "catalog:[]"; the brackets also make
    // spaces at either end visible.
    Write(std::string("catalog:[") + (text ? com::ToUtf8(text) : "null") + "]");
    return S_OK;
  }
};

// The full plug-in and the mixer share TestPlugin<0>, so their journal lines differ only by the
// name given through SetName. A new variety needs a row here and one in kBehaviours.
const com::ClassEntry kClasses[] = {
    {kClsidCatalog, nullptr, nullptr, "Both", "Catalogue stand-in",
     &com::CreateInstanceOf<CatalogPlugin>},
    {kClsidFullPlugin, nullptr, nullptr, "Both", "Full test plug-in",
     &com::CreateInstanceOf<TestPlugin<0>>},
    {kClsidMixer, nullptr, nullptr, "Both", "Mixer stand-in",
     &com::CreateInstanceOf<TestPlugin<0>>},
    {kClsidFailingPlugin, nullptr, nullptr, "Both", "Failing test plug-in",
     &com::CreateInstanceOf<TestPlugin<1>>},
    {kClsidPlainPlugin, nullptr, nullptr, "Both", "Plain test plug-in",
     &com::CreateInstanceOf<TestPlugin<2>>},
    {kClsidSamplesPlugin, nullptr, nullptr, "Both", "Samples test plug-in",
     &com::CreateInstanceOf<TestPlugin<3>>},
    {kClsidReferencePlugin, nullptr, nullptr, "Both", "Reference test plug-in",
     &com::CreateInstanceOf<TestPlugin<4>>},
    {kClsidSongClient, nullptr, nullptr, "Both", "Song client test plug-in", &CreateSongClient},
};

} // namespace

} // namespace pluginhosttest

ZOLM_COM_MODULE(pluginhosttest::kClasses)
