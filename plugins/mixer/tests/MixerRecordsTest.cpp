// The mixer's records: their stream bytes, round trips, the group events kept per group (and
// read from the shared form), and streams that name another class or end early.
#include "plugins/mixer/MixerGroupRecords.h"
#include "plugins/mixer/MixerPartRecords.h"
#include "plugins/mixer/MixerSettingsRecords.h"
#include "plugins/mixer/MixerStorage.h"

#include "platform/storage/MemoryStream.h"
#include "platform/storage/StorageApi.h"
#include "player/TaskMemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <list>

using namespace mixer;

namespace {

// Creates an empty compound file in memory. The local stream pointer ends here, and the returned
// root keeps the stream alive through its own reference.
com::ComPtr<IStorage> NewRoot() {
  com::ComPtr<IStream> stream;
  com::ComPtr<IStorage> root;
  EXPECT_EQ(storage::CreateMemoryStream(stream.Put()), S_OK);
  EXPECT_EQ(storage::StgCreateDocfileOnStream(stream.Get(), kCreateMode, root.Put()), S_OK);
  return root;
}

// Returns the whole content of a child stream. A missing stream is recorded as a failure but
// yields an empty vector and lets the caller go on, so callers check the size before they index
// where that matters. The stream is closed on return and can be written again.
std::vector<std::uint8_t> StreamBytes(IStorage* root, const char* name) {
  std::vector<std::uint8_t> bytes;
  com::ComPtr<IStream> stream = OpenChildStream(root, name);
  EXPECT_TRUE(stream) << name;
  if (stream) storage::ReadWholeStream(stream.Get(), bytes);
  return bytes;
}

// Stores raw bytes as a child stream, also in place of one that a record has saved under that
// name. The ASSERT macros leave just this helper, not the test that called it.
void WriteStream(IStorage* root, const char* name, const std::vector<std::uint8_t>& bytes) {
  com::ComPtr<IStream> stream = CreateChildStream(root, name);
  ASSERT_TRUE(stream);
  ASSERT_EQ(stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), nullptr), S_OK);
}

// Appends an event that differs between calls in its program number alone; the time is fixed at
// 480. The group takes ownership of the entry.
void AddProgramChange(CMIDIGroupInfo& group, BYTE program) {
  auto entry = std::make_unique<CSerialEventInfo>();
  entry->time = 480;
  entry->event.Event().eStatus = MPPROG_CHNG;
  entry->event.Event().byPost1 = program;
  group.events.push_back(std::move(entry));
}

}  // namespace

TEST(MixerRecords, AGroupStreamStartsWithItsClassTagAndALongNamePrefix) {
  com::ComPtr<IStorage> root = NewRoot();
  CMIDIGroupInfo group;
  group.index = 3;
  group.channel = 3;
  group.name = std::string(300, 'g');
  ASSERT_EQ(group.SaveToStorage(root.Get(), "MIDIGroupInfo3"), S_OK);
  const std::vector<std::uint8_t> bytes = StreamBytes(root.Get(), "MIDIGroupInfo3");
  // The class tag comes first and carries the length of the class name, 0x0E = 14 for
  // CMIDIGroupInfo. The index and the channel, both 3, follow as 32-bit little-endian words. A
  // name of 300 characters is too long for a one-byte length, so the prefix is 0xFF and then a
  // 16-bit length: 0x2C + 0x01 * 256 = 300.
  const std::uint8_t head[] = {0xFF, 0xFF, 0x01, 0x00, 0x0E, 0x00, 'C', 'M', 'I', 'D', 'I', 'G',
                               'r', 'o', 'u', 'p', 'I', 'n', 'f', 'o', 3, 0, 0, 0, 3, 0, 0, 0,
                               6, 0, 0, 0, 0xFF, 0x2C, 0x01};
  // The comparison below reads sizeof(head) bytes from the vector, so a shorter stream has to stop
  // the test here.
  ASSERT_GE(bytes.size(), sizeof(head));
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + sizeof(head)),
            std::vector<std::uint8_t>(head, head + sizeof(head)));

  CMIDIGroupInfo read;
  read.presentTracks[0] = 77;
  ASSERT_EQ(read.LoadFromStorage(root.Get(), "MIDIGroupInfo3"), S_OK);
  EXPECT_EQ(read.name, group.name);
  EXPECT_EQ(read.index, 3);
  EXPECT_EQ(read.presentTracks[0], 77u) << "fields that are not stored keep their values";
}

TEST(MixerRecords, SettingsAndDocumentParametersHaveTheirBytes) {
  com::ComPtr<IStorage> root = NewRoot();
  CSettingInfosCurrent settings;
  settings.switches = {1, 0, 1, 90};
  ASSERT_EQ(settings.SaveToStorage(root.Get(), "SettingInfo"), S_OK);
  const std::vector<std::uint8_t> bytes = StreamBytes(root.Get(), "SettingInfo");
  // The tag takes six bytes before the class name: two 0xFF bytes, a 16-bit schema and a 16-bit
  // name length. With the 20 characters of this name the fields start at byte 26. Each switch
  // takes one byte, and 90 appears as 0x5A.
  const std::size_t tag = 6 + std::strlen("CSettingInfosCurrent");
  ASSERT_GE(bytes.size(), tag + 4);
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + tag, bytes.begin() + tag + 4),
            (std::vector<std::uint8_t>{0x01, 0x00, 0x01, 0x5A}));

  DocumentParameters parameters;
  ASSERT_EQ(parameters.Load(root.Get()), S_OK) << "no DOCPARAMS: the id stays";
  EXPECT_EQ(parameters.mixerId, 0);
  parameters.mixerId = 7;
  ASSERT_EQ(parameters.Save(root.Get()), S_OK);
  // This stream has no class tag: it is the 32-bit id alone, four bytes in all.
  EXPECT_EQ(StreamBytes(root.Get(), "DOCPARAMS"), (std::vector<std::uint8_t>{7, 0, 0, 0}));
}

TEST(MixerRecords, RecordsRoundTripTheirStoredFields) {
  com::ComPtr<IStorage> root = NewRoot();
  CAudioTemplate audio;
  audio.name = "Live";
  audio.setting.monitor = 1;
  audio.setting.deviceName = "Card";
  audio.setting.channels = {{1, 1, "Vocal"}, {0, 1, "Guitar"}};
  CAudioGroupInfo group;
  group.Reset(40);
  // A value other than 0, so that the 0 read back below cannot be mistaken for the stored one.
  group.reserved = 9;
  group.name = "Drums";
  CRecSetupInfo setup;
  setup.Assign("Take", 34, 66, 0, 1);
  CInputAudioChInfo input;
  input.valid = 1;
  input.volume = 80;
  ASSERT_EQ(audio.SaveToStorage(root.Get(), "AudioTemplate"), S_OK);
  ASSERT_EQ(group.SaveToStorage(root.Get(), "AudioGroupInfo0"), S_OK);
  ASSERT_EQ(setup.SaveToStorage(root.Get(), "RecSetupInfo0"), S_OK);
  ASSERT_EQ(input.SaveToStorage(root.Get(), "InputAudioChInfo0"), S_OK);

  CAudioTemplate audioRead;
  CAudioGroupInfo groupRead;
  CRecSetupInfo setupRead;
  CInputAudioChInfo inputRead;
  ASSERT_EQ(audioRead.LoadFromStorage(root.Get(), "AudioTemplate"), S_OK);
  ASSERT_EQ(groupRead.LoadFromStorage(root.Get(), "AudioGroupInfo0"), S_OK);
  ASSERT_EQ(setupRead.LoadFromStorage(root.Get(), "RecSetupInfo0"), S_OK);
  ASSERT_EQ(inputRead.LoadFromStorage(root.Get(), "InputAudioChInfo0"), S_OK);
  EXPECT_EQ(audioRead.name, "Live");
  ASSERT_EQ(audioRead.setting.channels.size(), 2u);
  EXPECT_EQ(audioRead.setting.channels[1].partName, "Guitar");
  EXPECT_EQ(groupRead.trackNumber, 40);
  EXPECT_EQ(groupRead.reserved, 0) << "the reserved word is read back as 0";
  EXPECT_EQ(groupRead.name, "Drums");
  EXPECT_TRUE(setupRead.InUse());
  EXPECT_EQ(inputRead.volume, 80);
  // A stream that does not exist is no error: the load succeeds, so a storage may lack a record.
  EXPECT_EQ(CAudioTemplate{}.LoadFromStorage(root.Get(), "Missing"), S_OK);
}

TEST(MixerRecords, EachGroupKeepsItsOwnEventsAndTheSharedFormIsStillRead) {
  com::ComPtr<IStorage> root = NewRoot();
  CMIDIGroupInfo first, second;
  // The programs differ between the groups, so events stored under a common name would overwrite
  // each other and show up as a wrong number or count.
  AddProgramChange(first, 5);
  AddProgramChange(second, 9);
  AddProgramChange(second, 10);
  ASSERT_EQ(first.SaveToStorage(root.Get(), "MIDIGroupInfo0"), S_OK);
  ASSERT_EQ(second.SaveToStorage(root.Get(), "MIDIGroupInfo1"), S_OK);
  CMIDIGroupInfo firstRead, secondRead;
  ASSERT_EQ(firstRead.LoadFromStorage(root.Get(), "MIDIGroupInfo0"), S_OK);
  ASSERT_EQ(secondRead.LoadFromStorage(root.Get(), "MIDIGroupInfo1"), S_OK);
  ASSERT_EQ(firstRead.events.size(), 1u);
  EXPECT_EQ(firstRead.events[0]->event.Event().byPost1, 5);
  EXPECT_EQ(firstRead.events[0]->time, 480);
  ASSERT_EQ(secondRead.events.size(), 2u);
  EXPECT_EQ(secondRead.events[1]->event.Event().byPost1, 10);

  // The shared form: the events beside the group streams, named without the group.
  com::ComPtr<IStorage> shared = NewRoot();
  CMIDIGroupInfo plain;
  plain.SaveToStorage(shared.Get(), "MIDIGroupInfo0");
  // Saving a group makes an element named after it with Events appended, even when the group has
  // no events. With that element gone, the load falls back to event streams that lie beside the
  // group's own stream.
  ASSERT_EQ(shared->DestroyElement(L"MIDIGroupInfo0Events"), S_OK);
  // Program 9 goes straight into the root as EventInfo0, the place where the shared form keeps its
  // events.
  second.events[0]->SaveToStorage(shared.Get(), "EventInfo0");
  // Rewrite the group with a count of 3 while only one event stream exists.
  CMIDIGroupInfo counted;
  AddProgramChange(counted, 1);
  AddProgramChange(counted, 2);
  AddProgramChange(counted, 3);
  // The qualified call bypasses CMIDIGroupInfo's own SaveToStorage, so the group's record is
  // written with its count of 3 while its events are not. Programs 1 to 3 never reach the storage,
  // and the 9 read below can come only from EventInfo0.
  counted.CMixerObject::SaveToStorage(shared.Get(), "MIDIGroupInfo0");
  CMIDIGroupInfo sharedRead;
  ASSERT_EQ(sharedRead.LoadFromStorage(shared.Get(), "MIDIGroupInfo0"), S_OK);
  ASSERT_EQ(sharedRead.events.size(), 1u) << "only events whose streams exist are made";
  EXPECT_EQ(sharedRead.events[0]->event.Event().byPost1, 9);
}

TEST(MixerRecords, EventKindsStoreTheirOwnParts) {
  // The tail is what a kind adds to the part that events have in common. System exclusive adds a
  // 4-byte size and its 3 data bytes. A wave adds a length byte, the five characters of a.wav at
  // one byte each, and 16 more bytes.
  struct Case {
    const char* what;
    _MPEVENT_TYPE status;
    std::size_t tail;  ///< bytes after the fixed part
  } cases[] = {{"no kind", static_cast<_MPEVENT_TYPE>(0), 0},
               {"null event", MPNULL, 8},
               {"program change", MPPROG_CHNG, 8},
               {"system exclusive", MPSYS_EX1, 4 + 3},
               {"wave", MPWAVE, 1 + 5 + 16}};
  // Each kind gets its own root, so every case can use the same stream name without meeting an
  // earlier case's bytes.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    com::ComPtr<IStorage> root = NewRoot();
    CSerialEventInfo event;
    tagMPEVENT& e = event.event.Event();
    e.eStatus = c.status;
    if (c.status == MPSYS_EX1) {
      e.dwSize = 3;
      e.pData = static_cast<BYTE*>(player::TaskAlloc(3));
      std::memcpy(e.pData, "\xF0\x01\xF7", 3);
    } else if (c.status == MPWAVE) {
      e.MPWaveFile.pzPath = player::TaskStrDup(L"a.wav");
      e.MPWaveFile.rtSampleEnd = 99;
    }
    ASSERT_EQ(event.SaveToStorage(root.Get(), "EventInfo0"), S_OK);
    // The class tag is 6 + 16 bytes and the common fields are 8 + 20 + 8 + 4, which makes 62. An
    // event of no kind is therefore 62 bytes long, the system exclusive one 69 and the wave 84. A
    // field added to the record changes this sum.
    const std::size_t fixed = 6 + std::strlen("CSerialEventInfo") + 8 + 5 * 4 + 8 + 4;
    EXPECT_EQ(StreamBytes(root.Get(), "EventInfo0").size(), fixed + c.tail);
    CSerialEventInfo read;
    ASSERT_EQ(read.LoadFromStorage(root.Get(), "EventInfo0"), S_OK);
    EXPECT_EQ(read.event.Event().eStatus, c.status);
    if (c.status == MPSYS_EX1) {
      EXPECT_EQ(std::memcmp(read.event.Event().pData, "\xF0\x01\xF7", 3), 0);
    }
    if (c.status == MPWAVE) {
      EXPECT_EQ(std::wstring(read.event.Event().MPWaveFile.pzPath), L"a.wav");
      EXPECT_EQ(read.event.Event().MPWaveFile.rtSampleEnd, 99);
    }
  }
}

TEST(MixerRecords, BrokenStreamsAreRefused) {
  com::ComPtr<IStorage> root = NewRoot();
  CAudioGroupInfo group;
  group.SaveToStorage(root.Get(), "Group");
  CMIDIGroupInfo wrongClass;
  // Both records are group records, but the loader compares the class name in the tag and refuses
  // CAudioGroupInfo where it expects CMIDIGroupInfo.
  EXPECT_EQ(wrongClass.LoadFromStorage(root.Get(), "Group"), E_FAIL) << "the tag names another class";

  std::vector<std::uint8_t> bytes = StreamBytes(root.Get(), "Group");
  // Cutting three bytes leaves the tag intact, so the load gets past the class check and fails
  // when the fields run out.
  bytes.resize(bytes.size() - 3);
  WriteStream(root.Get(), "Short", bytes);
  CAudioGroupInfo shortRead;
  EXPECT_EQ(shortRead.LoadFromStorage(root.Get(), "Short"), E_FAIL);

  // A long event whose size runs past the end of its stream.
  CSerialEventInfo event;
  event.event.Event().eStatus = MPSYS_EX1;
  event.SaveToStorage(root.Get(), "Event");
  bytes = StreamBytes(root.Get(), "Event");
  // An event without data ends in its 4-byte size. Those bytes are replaced by FF FF FF 7F,
  // little-endian for 2147483647, with nothing behind them. The load has to return E_FAIL and not
  // take the size at its word.
  bytes.resize(bytes.size() - 4);
  for (std::uint8_t b : {0xFF, 0xFF, 0xFF, 0x7F}) bytes.push_back(b);
  WriteStream(root.Get(), "Event", bytes);
  CSerialEventInfo eventRead;
  EXPECT_EQ(eventRead.LoadFromStorage(root.Get(), "Event"), E_FAIL);

  // Another schema: the record keeps its values.
  bytes = StreamBytes(root.Get(), "Group");
  // Byte 2 is the low byte of the schema, right after the two 0xFF bytes, and goes from 1 to 2.
  // Unlike a wrong class or a short stream, a different schema counts as success.
  bytes[2] = 2;
  WriteStream(root.Get(), "Schema2", bytes);
  CAudioGroupInfo schemaRead;
  schemaRead.volume = 55;
  EXPECT_EQ(schemaRead.LoadFromStorage(root.Get(), "Schema2"), S_OK);
  EXPECT_EQ(schemaRead.volume, 55);
}

TEST(MixerRecords, PartRecordsStoreTheirFields) {
  com::ComPtr<IStorage> root = NewRoot();
  CBackingPartInfo backing;
  EXPECT_EQ(backing.HasChannel(0), 0) << "an empty list";
  backing.channels = {3, 7, 11};
  ASSERT_EQ(backing.SaveToStorage(root.Get(), "BackingPartInfo"), S_OK);
  const std::vector<std::uint8_t> bytes = StreamBytes(root.Get(), "BackingPartInfo");
  // The fields start at 6 + 16 = 22. The list is stored as a 32-bit count and then one 32-bit word
  // per channel, so three channels take 4 + 3 * 4 = 16 bytes.
  const std::size_t tag = 6 + std::strlen("CBackingPartInfo");
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + tag, bytes.begin() + tag + 16),
            (std::vector<std::uint8_t>{3, 0, 0, 0, 3, 0, 0, 0, 7, 0, 0, 0, 11, 0, 0, 0}));
  CBackingPartInfo backingRead;
  backingRead.Reset();
  ASSERT_EQ(backingRead.LoadFromStorage(root.Get(), "BackingPartInfo"), S_OK);
  EXPECT_EQ(backingRead.channels, backing.channels);
  EXPECT_EQ(backingRead.HasChannel(7), 1);
  // A stored word that is no MIDI channel is dropped.
  backing.channels = {-1, 5, 16};
  ASSERT_EQ(backing.SaveToStorage(root.Get(), "BackingPartInfo"), S_OK);
  // Clears what the previous load left, so that the list compared below comes from this stream.
  backingRead.Reset();
  ASSERT_EQ(backingRead.LoadFromStorage(root.Get(), "BackingPartInfo"), S_OK);
  EXPECT_EQ(backingRead.channels, std::list<std::int32_t>{5});

  CGuidePartInfo guide;
  guide.channel = 4;
  ASSERT_EQ(guide.SaveToStorage(root.Get(), "GuidePartInfo0"), S_OK);
  const std::vector<std::uint8_t> guideBytes = StreamBytes(root.Get(), "GuidePartInfo0");
  // The voice is the last thing in the record: a 4-byte kind and three data bytes, seven in all,
  // counted back from the end so that the fields before it do not matter.
  EXPECT_EQ(std::vector<std::uint8_t>(guideBytes.end() - 7, guideBytes.end()),
            (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0})) << "an unset voice: kind 0, three zero bytes";
  guide.voice.Event().eStatus = MPPATCH;
  // 255 is the largest value the byte can hold, so the round trip covers the top of its range.
  guide.voice.Event().byPost3 = 255;
  // Saves under the same name again: the new record takes the place of the one with the unset
  // voice.
  ASSERT_EQ(guide.SaveToStorage(root.Get(), "GuidePartInfo0"), S_OK);
  CGuidePartInfo guideRead;
  ASSERT_EQ(guideRead.LoadFromStorage(root.Get(), "GuidePartInfo0"), S_OK);
  EXPECT_EQ(guideRead.channel, 4);
  EXPECT_EQ(guideRead.voice.Event().eStatus, MPPATCH);
  EXPECT_EQ(guideRead.voice.Event().byPost3, 255);

  CRecAudioPartInfo rec;
  rec.partnerGroup = 33;
  CGuidePartPickup pickup;
  pickup.channel = 2;
  // The id is set to 9, so the 0 found after loading is the fresh record's own default.
  pickup.trackId = 9;
  pickup.savedName = "Melody";
  ASSERT_EQ(rec.SaveToStorage(root.Get(), "RecAudioPartInfo0"), S_OK);
  ASSERT_EQ(pickup.SaveToStorage(root.Get(), "MelodyPickup0"), S_OK);
  CRecAudioPartInfo recRead;
  CGuidePartPickup pickupRead;
  ASSERT_EQ(recRead.LoadFromStorage(root.Get(), "RecAudioPartInfo0"), S_OK);
  ASSERT_EQ(pickupRead.LoadFromStorage(root.Get(), "MelodyPickup0"), S_OK);
  EXPECT_EQ(recRead.partnerGroup, 33);
  EXPECT_EQ(pickupRead.savedName, "Melody");
  EXPECT_EQ(pickupRead.trackId, 0u) << "the track id is not stored";
}
