// The tone generator dialog over two output ports and the store's tone maps: choosing for
// channels of both ports, what OK and Cancel leave, the choice shown again on reopening, and
// the choice in system.stg's "Tone Map" streams after the shutdown save (read by olefile).
#include "engine/ui/CToneGeneratorDlg.h"

#include "app/store/CSystemStore.h"
#include "app/tests/StoreTestSupport.h"
#include "platform/sys/tests/TestFolder.h"

#include <QListWidget>

#include <gtest/gtest.h>

#include <filesystem>

namespace engineui {
namespace {

// Only has to differ from Default(): the tests tell a chosen channel from an untouched one by
// comparing against it.
constexpr GUID kOther = com::GuidLiteral("{0A0B0C0D-1111-2222-3333-444455556666}");

GUID Default() {
  GUID clsid;
  song::GetDefaultMidiPortClsid(0, clsid);
  return clsid;
}

// The ports and tone maps that a dialog edits, held outside it so that a test can look at them
// after OK or Cancel and open a second dialog on the same state. Dialogs get pointers into the
// rig, so it has to outlive them; each test declares it first.
struct ToneRig {
  song::CMidiPortMap outputs;
  hostmidi::CToneMapList toneMaps;
  int refreshes = 0;

  ToneRig() {
    // Device 2 instead of 1 keeps Synth's device number apart from its place in the list, so
    // mixing up the two would show.
    for (auto [name, device] : {std::pair{"Loop A", 0}, std::pair{"Synth", 2}}) {
      song::MidiPortSettings settings;
      settings.name = name;
      settings.deviceIndex = device;
      settings.present = settings.open = 1;
      outputs.AddPort(std::make_unique<song::CMidiPort>(settings));
    }
    // The dialog has to match this entry to the port "Synth" regardless of case: after OK the
    // tests expect two entries, this one and a new one for Loop A, not three.
    toneMaps.Entries().emplace_back("SYNTH");  // the store names it in other letters
  }
  std::unique_ptr<CToneGeneratorDlg> Open() {
    // The order fixes the generator rows: row 0 is the default, row 1 is kOther, which is what
    // Choose(dialog, 1) picks.
    ToneGeneratorContext context{&outputs, &toneMaps, {{"Default", Default()}, {"Other", kOther}},
                                 [this] { ++refreshes; }};
    return std::make_unique<CToneGeneratorDlg>(std::move(context));
  }
  // Reads the settings held by the port map, not the dialog's working copies, so a change shows
  // here only once the dialog has written it back. An unknown name throws and fails the test.
  const song::MidiPortSettings& Port(const char* name) const {
    for (const auto& [id, port] : outputs.Ports())
      if (port->GetName() == name) return port->Settings();
    throw std::runtime_error(name);
  }
};

QListWidget& List(CToneGeneratorDlg& dialog, const char* id) { return *dialog.findChild<QListWidget*>(id); }

/// Selects the channel items `rows` (Loop A's are 0-15, Synth's 16-31).
void SelectChannels(CToneGeneratorDlg& dialog, std::initializer_list<int> rows) {
  QListWidget& channels = List(dialog, "1003");
  // Clearing first makes the selection exactly `rows`, whatever an earlier call left selected.
  channels.clearSelection();
  for (int row : rows) channels.item(row)->setSelected(true);
}

// Picks a generator for the selected channels. setCurrentRow does not emit itemClicked, so the
// user's click is sent by hand.
void Choose(CToneGeneratorDlg& dialog, int row) {
  QListWidget& generators = List(dialog, "1004");
  generators.setCurrentRow(row);
  emit generators.itemClicked(generators.item(row));
}

TEST(CToneGeneratorDlg, ListsSixteenChannelsPerPort) {
  ToneRig rig;
  auto dialog = rig.Open();
  QListWidget& channels = List(*dialog, "1003");
  ASSERT_EQ(channels.count(), 32);
  EXPECT_EQ(channels.item(0)->text(), "Loop A : Ch 1");
  EXPECT_EQ(channels.item(31)->text(), "Synth : Ch 16");
  // Row 18 is Synth's third channel (18 - 16 = 2) on device 2. Channel and device are packed into
  // one number, 0x02000002, with the device from bit 24 up.
  EXPECT_EQ(channels.item(18)->data(Qt::UserRole).toUInt(), 2u | (2u << 24));
  SelectChannels(*dialog, {0, 17});
  EXPECT_EQ(List(*dialog, "1004").currentRow(), 0) << "unassigned channels show the default";
}

TEST(CToneGeneratorDlg, ChoosingForTwoPortsAndWhatOkAndCancelLeave) {
  // Both passes make the same edits on a fresh rig; only the way the dialog closes differs.
  for (bool ok : {true, false}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    ToneRig rig;
    auto dialog = rig.Open();
    SelectChannels(*dialog, {1, 18});  // Loop A channel 2, Synth channel 3
    Choose(*dialog, 1);
    EXPECT_EQ(dialog->WorkingPort(0)->channelToneMap[1], kOther);
    EXPECT_EQ(dialog->WorkingPort(2)->channelToneMap[2], kOther);
    EXPECT_EQ(rig.Port("Synth").channelToneMap[2], GUID{}) << "only working copies change before OK";
    // Row 1 now has kOther while row 19, Synth channel 4, was never assigned, so no single
    // generator fits both.
    SelectChannels(*dialog, {1, 19});
    EXPECT_EQ(List(*dialog, "1004").selectedItems().size(), 0) << "different generators: none selected";
    if (ok) dialog->accept();
    else dialog->reject();
    // Comparing with `ok` checks both passes: after OK the port must hold kOther, after Cancel it
    // must not.
    EXPECT_EQ(rig.Port("Loop A").channelToneMap[1] == kOther, ok);
    EXPECT_EQ(rig.Port("Synth").channelToneMap[2] == kOther, ok);
    // One refresh for the whole dialog, although two ports changed.
    EXPECT_EQ(rig.refreshes, ok ? 1 : 0);
    ASSERT_EQ(rig.toneMaps.Entries().size(), ok ? 2u : 1u) << "a port without an entry gets one";
    if (!ok) continue;
    const hostmidi::CToneMapEntry& synth = rig.toneMaps.Entries()[0];
    const hostmidi::CToneMapEntry& loop = rig.toneMaps.Entries()[1];
    EXPECT_EQ(loop.GetName(), "Loop A");
    for (const hostmidi::CToneMapEntry* entry : {&synth, &loop}) EXPECT_EQ(entry->GetCount(), 16u);
    GUID clsid;
    ASSERT_TRUE(synth.GetChannelClsid(2, clsid));
    EXPECT_EQ(clsid, kOther);
    // Channel 0 was never chosen, yet its stored id is the default generator's and not the empty
    // GUID that marks an unassigned channel in the port settings.
    ASSERT_TRUE(synth.GetChannelClsid(0, clsid));
    EXPECT_EQ(clsid, Default());

    auto reopened = rig.Open();
    SelectChannels(*reopened, {18});
    EXPECT_EQ(List(*reopened, "1004").currentRow(), 1) << "the choice shows again";
  }
}

TEST(CToneGeneratorDlg, TheShutdownSaveKeepsTheChoiceInTheStoreFile) {
  ToneRig rig;
  {
    auto dialog = rig.Open();
    SelectChannels(*dialog, {18});
    Choose(*dialog, 1);
    dialog->accept();
  }
  app::CSystemStore store(&rig.outputs);
  // The maps have to be in the store before Save writes the file, because the script below sees
  // nothing but that file.
  store.ToneMaps() = rig.toneMaps;
  hostmidi::SaveToneMaps(store.ToneMaps(), rig.outputs);
  sys::test::TestFolder folder;
  store.Save(folder.Path() + "/");  // false here only for the shortcut groups, which this store has none of
  const std::string file = folder.Path() + "/" + app::CSystemStore::kFileName;
  ASSERT_TRUE(std::filesystem::exists(file));
  // "ok" is printed only if the import succeeds. The check that the file exists has already run by
  // then, so a skip loses just the look inside.
  if (app::test::RunCommand("/usr/bin/python3 -c 'import olefile' 2>/dev/null && echo ok").find("ok") ==
      std::string::npos)
    GTEST_SKIP() << "python3-olefile is not installed";
  // Each entry is one stream of "Tone Map": counted name, count, then 16 bytes per channel.
  const std::string script =
      "import olefile,struct,sys\n"
      "f=olefile.OleFileIO(sys.argv[1])\n"
      "for e in sorted(f.listdir()):\n"
      "  if e[0]!='Tone Map': continue\n"
      "  b=f.openstream(e).read()\n"
      "  n=b[0]; name=b[1:1+n].decode(); c=struct.unpack('<H',b[1+n:3+n])[0]\n"
      "  ids=[b[3+n+16*i:3+n+16*i+16].hex() for i in range(c)]\n"
      "  print(name,c,ids[2])\n";
  // The shell gets the script in double quotes, so the script itself may use only single ones.
  const std::string out = app::test::RunCommand("/usr/bin/python3 -c \"" + script + "\" '" + file + "'");
  const GUID other = kOther;
  char hex[33];
  const auto* bytes = reinterpret_cast<const unsigned char*>(&other);
  // Each call writes two digits and a terminator that the next call overwrites; the last lands in
  // hex[32]. The bytes go in memory order, as in the stream, so on a little-endian machine kOther
  // starts with 0d0c0b0a.
  for (int i = 0; i < 16; ++i) std::snprintf(hex + 2 * i, 3, "%02x", bytes[i]);
  // The entry keeps the store's spelling, and ids[2] is the channel chosen through row 18.
  EXPECT_NE(out.find(std::string("SYNTH 16 ") + hex), std::string::npos) << out;
  EXPECT_NE(out.find("Loop A 16 "), std::string::npos) << out;
}

} // namespace
} // namespace engineui
