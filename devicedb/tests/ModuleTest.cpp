// Both modules registered with zolm-regsvr in a scratch home: a client finds the manager
// through the registry, sees the shipped devices and the voice database's device, and its
// calls about that device reach the voice database, which ends with the manager.
#include "devicedb/DeviceDatabase.h"
#include "platform/com/ComModule.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/TaskMemory.h"
#include "platform/com/tests/TestProcess.h"
#include "platform/com/WideText.h"
#include "platform/registry/Registry.h"
#include "platform/registry/tests/TestHome.h"
#include "song/CVelmoDoc.h"
#include "song/files/SongInstaller.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>

namespace {

const std::string kBin = ZOLM_BIN_DIR;
const std::string kVoicevaultClass = "{8E7E02B1-F35C-4E7C-B5AF-B25B13D329CA}";

// Runs the registration tool with these arguments and hands back its exit code, 0 meaning success.
// The store is reset before returning, so callers may check the registry straight away.
int RegSvr(const std::string& arguments) {
  const int exitCode = comtest::RunRegSvr(arguments).exitCode;
  registry::ResetStore();  // the tool wrote the files: read them afresh
  return exitCode;
}

// Takes over the item's name: converts it to UTF-8, frees it and clears the pointer, so the same
// item can be passed to the database again. A null name gives an empty string.
std::string Name(DatabaseItem& item) {
  const std::string name = item.name ? com::ToUtf8(item.name) : "";
  CoTaskMemFree(item.name);
  item.name = nullptr;
  return name;
}

// A read track that selects bank MSB 64 and program 0 before its first note.
std::unique_ptr<song::CTrack> TrackWithPatch() {
  auto track = std::make_unique<song::CTrack>();
  auto block = std::make_unique<song::CBlock>();
  // Copies the bytes to the front of the event's data and lets the sorted insert place the event
  // by its time.
  const auto add = [&](std::uint32_t type, std::int32_t time, std::initializer_list<std::uint8_t> bytes) {
    song::SongEventData d;
    d.type = type;
    d.time = time;
    std::copy(bytes.begin(), bytes.end(), d.data);
    auto e = song::NewSongEvent();
    e->SetData(d, false);
    block->InsertEventSorted(std::move(e));
  };
  // Controller 0 is the MIDI bank select MSB. Times 0, 1 and 2 keep the bank select ahead of the
  // program change, and both ahead of the note.
  add(MPCNTRL_CHNG, 0, {0x00, 64});
  add(MPPROG_CHNG, 1, {0});
  add(MPNOTE_ON, 2, {60, 100});
  track->AddBlock(std::move(block));
  return track;
}

TEST(DatabaseModules, RegisteredManagerListsShippedDevicesAndForwardsToVoicevault) {
  registry::testing::TestHome home;
  {
    // The scratch home holds no registration yet, so the document finds no manager. The inner
    // scope ends this document before the modules are registered.
    song::CVelmoDoc unregistered;
    EXPECT_EQ(unregistered.DatabaseManager(), nullptr);
  }
  const std::string rigbook = kBin + "/Rigbook.so";
  const std::string voicevault = kBin + "/Voicevault.so";
  ASSERT_EQ(RegSvr(rigbook + " " + voicevault), 0);

  // The voice database's device entry lies below its own class id, under the device's name.
  const std::string device = std::string(kCustomDatabaseKey) + "\\" + kVoicevaultClass +
                             "\\ZOLM-QELTLITE";
  EXPECT_EQ(registry::ReadString(HKEY_LOCAL_MACHINE, device, "DeviceID"),
            "{16CF3150-90FF-418d-9320-0F6E0E394B21}");
  EXPECT_EQ(registry::ReadDword(HKEY_LOCAL_MACHINE, device, "Flags"), 0x30000u);
  EXPECT_EQ(registry::ReadDword(HKEY_LOCAL_MACHINE, device, "Icon"), 2u);
  EXPECT_EQ(registry::ReadString(HKEY_LOCAL_MACHINE, device, "Category"), "Soft Synthesizer");
  const std::string description = "Software\\Corvane\\Zolm\\QeltDatabase\\" + kVoicevaultClass;
  EXPECT_EQ(registry::ReadString(HKEY_LOCAL_MACHINE, description, "Category"),
            "2:Soft Synthesizer");
  EXPECT_EQ(registry::ReadDword(HKEY_LOCAL_MACHINE, description, "ModelVersion"), 1u);
  EXPECT_FALSE(registry::KeyExists(HKEY_CLASSES_ROOT,
                                   "CLSID\\{486F31BB-8859-4B15-9305-28D6C637CBB8}"));

  {
    // The client's side: the first class under DatabaseManager, created and initialised.
    const std::vector<std::string> managers =
        registry::SubkeyNames(HKEY_LOCAL_MACHINE, kDatabaseManagerKey);
    // Exactly one manager must be listed, since managers[0] is used below both as a registry key
    // and as the class id to create.
    ASSERT_EQ(managers.size(), 1u);
    EXPECT_EQ(registry::ReadDword(HKEY_LOCAL_MACHINE,
                                  std::string(kDatabaseManagerKey) + "\\" + managers[0], "Type"),
              0u);
    // This pointer lives only to the end of the block, so the reference is gone before
    // CoFreeUnusedLibraries runs.
    com::ComPtr<IDeviceDatabase> manager;
    ASSERT_EQ(com::CreateInstance(*com::ParseGuid(managers[0]), manager), S_OK)
        << com::LastLoadError();
    ASSERT_EQ(manager->Initialize(nullptr), S_OK);

    DatabaseItem root;
    root.kind = DBK_DEVICE;
    com::ComPtr<IDatabaseItemList> list;
    ASSERT_EQ(manager->EnumChildren(&root, list.Put()), S_OK);
    std::vector<std::string> names;
    IDatabaseItemList::POSITION p = nullptr;
    list->GetHeadPosition(&p);
    while (p) {
      DatabaseItem item;
      list->GetNext(&p, &item);
      names.push_back(com::ToUtf8(item.name));
    }
    list = nullptr;
    // The comparison also fixes the order: the four General MIDI devices first, then the device of
    // the voice database.
    EXPECT_EQ(names, (std::vector<std::string>{"General MIDI", "General MIDI Drums",
                                               "General MIDI Level 2",
                                               "General MIDI Level 2 Drums", "ZOLM-QELTLITE"}));

    // RTLD_NOLOAD gives a handle only if the library is already loaded, so null shows that listing
    // the devices did not load it.
    void* module = dlopen(voicevault.c_str(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_EQ(module, nullptr) << "Voicevault is created on first use";
    DatabaseItem voice;
    voice.id = kDefaultPortDeviceId;
    voice.value.flags = DBV_PATCH;
    // Byte 2 carries the program. Program 24 is asked of two devices in this test, and the
    // differing names show which database answered.
    voice.value.data.bytes[2] = 24;
    ASSERT_EQ(manager->GetItemInfo(&voice), S_OK);
    EXPECT_EQ(Name(voice), "NylonGtr");
    // This handle holds a reference of its own, which keeps canUnload callable after the manager
    // has let go of the module, until dlclose.
    module = dlopen(voicevault.c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(module, nullptr);
    auto canUnload = reinterpret_cast<DllCanUnloadNowFunction>(dlsym(module, "DllCanUnloadNow"));
    // S_FALSE means the module is still in use, here by the manager that forwarded the call.
    EXPECT_EQ(canUnload(), S_FALSE);

    DatabaseItem gm;
    gm.id = *com::ParseGuid("{7A3C51E0-2B64-4F0E-9C1D-5E8A20B7D101}");
    gm.kind = DBK_ICON;
    gm.value.flags = DBV_PATCH;
    // Program 24 again, now for a General MIDI device. The patch icons go by groups of eight
    // programs, so 24 / 8 selects icon 3.
    gm.value.data.bytes[2] = 24;
    ASSERT_EQ(manager->GetItemInfo(&gm), S_OK);
    EXPECT_EQ(Name(gm), "Acoustic Guitar (nylon)");
    ASSERT_NE(gm.icon, nullptr) << "icon 3 of the shipped patch icons";
    DestroyIcon(gm.icon);

    // Voicevault finds the icon libraries through the manager's registration.
    voice.kind = DBK_ICON;
    // The item is reused with only its kind changed; Name has already cleared the pointer to the
    // earlier name.
    ASSERT_EQ(manager->GetItemInfo(&voice), S_OK);
    EXPECT_NE(voice.icon, nullptr);
    DestroyIcon(voice.icon);
    // Called only to free whatever name the second lookup left in the item.
    Name(voice);

    EXPECT_EQ(manager->Terminate(), S_OK);
    // The manager pointer is still held at this point, so it is Terminate, and not the last
    // release, that lets the module answer S_OK.
    EXPECT_EQ(canUnload(), S_OK) << "the manager's Terminate ended Voicevault";
    dlclose(module);
  }
  CoFreeUnusedLibraries();

  {
    // A song document opens the manager, and the voice database names an imported track.
    const std::string notAClass = std::string(kDatabaseManagerKey) + "\\not a class";
    // Type 0 is also what the real manager has, so only the name, which does not parse as a class
    // id, sets this key apart.
    registry::WriteDword(HKEY_LOCAL_MACHINE, notAClass, "Type", 0);
    song::CVelmoDoc doc;
    ASSERT_NE(doc.DatabaseManager(), nullptr) << "subkeys that are no class ids are skipped";
    std::vector<std::unique_ptr<song::CTrack>> tracks;
    tracks.push_back(std::make_unique<song::CTrack>());
    ASSERT_TRUE(tracks.back()->AddMasterDefaults());
    tracks.push_back(TrackWithPatch());
    // Two tracks are installed but the count must grow by one: the track with the master defaults
    // adds none to the document.
    const std::size_t before = doc.GetTrackCount();
    ASSERT_TRUE(songfiles::InstallTracks(doc, tracks, true, nullptr));
    ASSERT_EQ(doc.GetTrackCount(), before + 1);
    // The patch is bank MSB 64, program 0, which the voice database calls "Cutting Noise".
    EXPECT_EQ(doc.GetTrack(doc.GetLastTrackPosition())->Info().name, "Cutting Noise")
        << "bank 64 is named by the voice database, not by the General MIDI table";
    registry::DeleteTree(HKEY_LOCAL_MACHINE, notAClass);
  }
  CoFreeUnusedLibraries();

  EXPECT_EQ(RegSvr("-u " + rigbook + " " + voicevault), 0);
  EXPECT_FALSE(registry::KeyExists(HKEY_LOCAL_MACHINE, kDatabaseManagerKey + std::string("\\") +
                                                           com::GuidToString(CLSID_DatabaseManager)));
  // Each module is unregistered alone this time, so that a failure of one cannot stand in for the
  // other.
  EXPECT_NE(RegSvr("-u " + rigbook), 0) << "a second unregistration answers SELFREG_E_CLASS";
  EXPECT_NE(RegSvr("-u " + voicevault), 0);
}



} // namespace
