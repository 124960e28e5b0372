// The host services for the program's own plug-ins and the audio port table.
#include "pluginhost/CPluginEnumrater.h"
#include "pluginhost/access/ManagerInterfaces.h"
#include "pluginhost/tests/PluginTestSupport.h"
#include "platform/registry/tests/TestHome.h"
#include "player/TaskMemory.h"
#include "song/CAudioPortMap.h"
#include "song/CVelmoDoc.h"

#include <gtest/gtest.h>

using namespace pluginhost;
using namespace pluginhosttest;

namespace {

// Gets each service through the manager's QueryInterface, so every use also checks that the
// manager answers for that interface. The returned pointer carries the reference from the query.
template <class I>
com::ComPtr<I> Ask(CPluginManager& manager) {
  com::ComPtr<I> part;
  EXPECT_EQ(manager.QueryInterface(I::kIid, part.PutVoid()), S_OK);
  return part;
}

song::CAudioPortMap InputPorts() {
  song::CAudioPortMap map;
  // The third port has no name and the last has index 9 in a map of four; both must come out as
  // disabled further on.
  const std::pair<const char*, std::uint32_t> ports[] = {{"In 1", 0}, {"In 2", 1}, {"", 2}, {"Far", 9}};
  for (auto [name, index] : ports) {
    auto port = std::make_unique<song::CAudioPort>();
    port->record.name = name;
    port->record.index = index;
    // All four are marked present, so an entry that is off later is off for its name or its index.
    port->record.present = 1;
    // The map takes ownership; `port` is null after the move.
    map.AddPort(std::move(port));
  }
  return map;
}

} // namespace

// The cases run in order on one application, document and manager, so each has to undo what would
// disturb the next, such as the missing main frame.
TEST(HostServices, EdgeCases) {
  registry::testing::TestHome home;  // no device database registered
  FakeApplication app;
  RecordingSongServices services;
  song::CVelmoDoc doc{&services};
  CPluginManager manager{&doc, 0};
  // Made without a document, to show which services need one and which still succeed.
  CPluginManager songless;

  struct Case {
    const char* what;
    std::function<void()> check;
  } cases[] = {
      {"the default port driver without a document",
       [&] {
         GUID id{};
         EXPECT_EQ(Ask<IHostDevices>(songless)->GetDefaultPortDriver(&id), S_OK);
         EXPECT_EQ(id, CLSID_DefaultMidiPortDriver);
       }},
      {"no device database", [&] {
         // A non-null start value, so the null check proves that the method writes its result even
         // when it fails.
         void* database = reinterpret_cast<void*>(1);
         EXPECT_EQ(Ask<IHostDevices>(manager)->GetDeviceDatabase(&database), E_FAIL);
         EXPECT_EQ(database, nullptr);
       }},
      {"port summaries without an audio port map are zero",
       [&] {
         // The sevens must be overwritten with zeros. The summary is filled with them again before
         // the second call, which would otherwise pass on what the first one left.
         MPAUDIOPORTSUMMARY summary{7, nullptr, 7, 7};
         EXPECT_EQ(Ask<IMixerHost>(manager)->GetInputPorts(&summary), S_OK);
         EXPECT_EQ(summary.dwOne, 0u);
         EXPECT_EQ(summary.cPorts, 0u);
         summary = {7, nullptr, 7, 7};
         EXPECT_EQ(Ask<IMixerHost>(songless)->GetOutputPorts(&summary), S_OK);
         EXPECT_EQ(summary.dwThree, 0u);
         EXPECT_EQ(Ask<IMixerHost>(manager)->GetInputPorts(nullptr), E_FAIL);
       }},
      {"no command line", [&] {
         LPOLESTR text = reinterpret_cast<LPOLESTR>(1);
         EXPECT_EQ(Ask<IHostActions>(manager)->GetCommandLine(&text), E_FAIL);
         // A pair of quotes with nothing between them counts as no command line. Around a real
         // path the outer quotes are removed and the space inside is kept.
         app.commandLine = L"\"\"";
         EXPECT_EQ(Ask<IHostActions>(manager)->GetCommandLine(&text), E_FAIL);
         app.commandLine = L"\"/songs/a song.zws\"";
         ASSERT_EQ(Ask<IHostActions>(manager)->GetCommandLine(&text), S_OK);
         EXPECT_EQ(std::wstring(text), L"/songs/a song.zws");
         // The text is allocated for the caller, who frees it with the task allocator.
         player::TaskFree(text);
       }},
      {"frame commands", [&] {
         auto actions = Ask<IHostActions>(manager);
         EXPECT_EQ(actions->OpenMidiSettings(), S_OK);
         EXPECT_EQ(actions->OpenMetronome(), S_OK);
         // Without a frame the audio reset and the metronome report failure, while audio settings
         // and closing still return S_OK.
         app.withFrame = false;
         EXPECT_EQ(actions->ResetAudioDevice(), E_FAIL) << "without a main frame";
         EXPECT_EQ(actions->OpenMetronome(), E_FAIL);
         EXPECT_EQ(actions->OpenAudioSettings(), S_OK);
         EXPECT_EQ(actions->CloseMainWindow(), S_OK);
         app.withFrame = true;
         // Six calls were made and six commands recorded, so the two that returned E_FAIL reached
         // the application as well.
         EXPECT_EQ(app.commands.size(), 6u);
         EXPECT_EQ(app.commands.back(), FrameCommand::Close);
       }},
      {"actions on the song", [&] {
         auto actions = Ask<IHostActions>(manager);
         // Makes one undo step first, so the count of 0 after clearing means something.
         ASSERT_TRUE(doc.BeginUndo("Step"));
         doc.EndUndo(true);
         EXPECT_EQ(actions->ClearUndoHistory(), S_OK);
         EXPECT_EQ(doc.UndoStepCount(), 0u);
         EXPECT_EQ(actions->ClearAllTracks(), S_OK);
         EXPECT_EQ(doc.GetTrackCount(), 1u) << "the master track stays";
         EXPECT_EQ(Ask<IHostActions>(songless)->ClearAllTracks(), E_FAIL);
         // Succeeds even without a document, unlike clearing the tracks just above.
         EXPECT_EQ(Ask<IHostActions>(songless)->CopySetupInformation(1, 2, 3), S_OK);
         EXPECT_EQ(actions->LoadSongFromStream(nullptr, 0), E_NOTIMPL)
             << "the application's result";
         IUnknown* mixer = reinterpret_cast<IUnknown*>(1);
         EXPECT_EQ(actions->GetMixerPlugin(&mixer), E_FAIL);
         EXPECT_EQ(mixer, nullptr);
         VARIANT v{};
         v.vt = VT_I4;
         // One stored parameter, so that removing them all has something to remove.
         manager.ProjectParameters().SetValue({GUID{}, v});
         EXPECT_EQ(actions->RemoveProjectParameters(), S_OK);
         EXPECT_EQ(manager.ProjectParameters().Count(), 0u);
       }},
      {"mixer switches without an engine", [&] {
         auto mixer = Ask<IMixerHost>(manager);
         EXPECT_EQ(mixer->SetSwitch(1), E_FAIL);
         EXPECT_EQ(mixer->OnInputsChanged(1, 0), E_FAIL);
         EXPECT_EQ(mixer->Reserved10(), E_FAIL);
         DWORD count = 0;
         EXPECT_EQ(mixer->GetDeviceCount(&count), E_FAIL) << "no device core";
       }},
      {"splash status", [&] {
         EXPECT_EQ(Ask<IHostMessage>(manager)->ShowStatus(0, L"Loading"), S_OK);
         ASSERT_EQ(app.statusLines.size(), 1u);
         EXPECT_EQ(app.statusLines[0], L"Loading");
       }},
      {"no proxy without a document", [&] {
         IUnknown* proxy = nullptr;
         EXPECT_EQ(Ask<IHostProxyFactory>(songless)->CreateProxy(nullptr, nullptr, &proxy), E_FAIL);
         // Having a document is not enough: the proxy comes from the song's services, and these
         // supply none. Releasing a null proxy still succeeds.
         EXPECT_EQ(Ask<IHostProxyFactory>(manager)->CreateProxy(nullptr, nullptr, &proxy), E_FAIL)
             << "the song made none";
         EXPECT_EQ(Ask<IHostProxyFactory>(manager)->ReleaseProxy(nullptr), S_OK);
       }},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.check();
  }
}

TEST(HostServices, TheAudioPluginIsMadeOnce) {
  PluginHome home;
  ASSERT_TRUE(home.Registered());
  home.ListPlugin("Software\\Corvane\\Zolm\\Plugins", ClsidText(kClsidFullPlugin), 18,
                  kNativeAudioPlugin);
  FakeApplication app;
  // Created after ListPlugin, because the enumerator reads the registry when it is built.
  app.enumerator = std::make_unique<CPluginEnumrater>();
  RecordingSongServices services;
  song::CVelmoDoc doc{&services};
  CPluginManager manager{&doc, 0};
  auto query = Ask<IHostQuery>(manager);
  void* first = nullptr;
  ASSERT_EQ(query->GetAudioPlugin(&first), S_OK);
  ASSERT_NE(first, nullptr);
  void* second = nullptr;
  // The second request must return the same object and leave the manager's list at one entry, not
  // load the plug-in again.
  ASSERT_EQ(query->GetAudioPlugin(&second), S_OK);
  EXPECT_EQ(second, first);
  EXPECT_EQ(manager.Plugins().GetCount(), 1u) << "found in the list the second time";
  EXPECT_EQ(query->GetAudioPlugin(nullptr), E_FAIL);
  manager.Plugins().RemoveAllEntries();
}

TEST(HostServices, AudioPortTableAndSummaries) {
  RecordingSongServices services;
  song::CVelmoDoc doc{&services};
  CPluginManager manager{&doc, 0};
  // The 5 shows that the count is written: without an input map the call succeeds with 0 tables.
  MPAUDIOPORTS ports{5, nullptr};
  ASSERT_EQ(manager.GetPortTable(&ports), S_OK);
  EXPECT_EQ(ports.cTables, 0u) << "no input map yet";
  EXPECT_EQ(manager.GetPortTable(nullptr), E_FAIL);

  const song::CAudioPortMap inputs = InputPorts();
  ASSERT_TRUE(doc.SetAudioPortMaps(&inputs, nullptr));
  ASSERT_EQ(manager.GetPortTable(&ports), S_OK);
  // Stops here if there is no table, since the next line follows the pointer.
  ASSERT_EQ(ports.cTables, 1u);
  const MPAUDIOPORTTABLE& table = *ports.pTable;
  EXPECT_EQ(table.summary.dwOne, 1u);
  EXPECT_EQ(table.summary.dwThree, 3u);
  EXPECT_EQ(table.summary.cPorts, 4u);
  EXPECT_EQ(std::wstring(table.summary.pszFirstName), L"In 1");
  EXPECT_EQ(table.dwSampleRate, 44100u);
  EXPECT_EQ(table.dwBlockSize, 512u);
  // Entries sit at the index of their port. Index 2 is off for want of a name. Slot 3 has no port,
  // because the fourth one claims index 9, which four entries cannot hold.
  EXPECT_EQ(table.pEntries[0].dwEnabled, 1u);
  EXPECT_EQ(table.pEntries[1].dwIndex, 1u);
  EXPECT_EQ(table.pEntries[2].dwEnabled, 0u) << "a port without a name";
  EXPECT_EQ(table.pEntries[3].dwEnabled, 0u) << "the port at index 9 lies past the table";
  // The name and the entries are reached through `table`, which refers into ports.pTable, so that
  // block has to be freed last.
  player::TaskFree(table.summary.pszFirstName);
  player::TaskFree(table.pEntries);
  player::TaskFree(ports.pTable);

  auto mixer = Ask<IMixerHost>(manager);
  MPAUDIOPORTSUMMARY summary{};
  ASSERT_EQ(mixer->GetInputPorts(&summary), S_OK);
  EXPECT_EQ(summary.cPorts, 4u);
  // This summary has a name of its own, allocated by the call and freed by the caller.
  player::TaskFree(summary.pszFirstName);
  DWORD exists = 7;
  ASSERT_EQ(mixer->HasInputPort(1, &exists), S_OK);
  EXPECT_EQ(exists, 1u);
  // Four ports are counted, yet index 3 belongs to none of them: the answer goes by port index and
  // not by count.
  ASSERT_EQ(mixer->HasInputPort(3, &exists), S_OK);
  EXPECT_EQ(exists, 0u);
  ASSERT_EQ(mixer->HasOutputPort(1, &exists), S_OK);
  EXPECT_EQ(exists, 0u) << "no output map";
  EXPECT_EQ(mixer->HasOutputPort(1, nullptr), E_FAIL);
}
