// The catalogue plug-in over a fake host: the program's command line and handed-over lines,
// MIDI files loaded as song streams, the start of play and the question before a handed-over
// file replaces a song.
#include "outside/catalog/CCatalogPlugin.h"
#include "platform/com/ComObject.h"
#include "platform/com/TaskMemory.h"
#include "platform/com/WideText.h"
#include "platform/storage/MemoryStream.h"
#include "platform/sys/FakeMessageBoxService.h"
#include "platform/sys/tests/TestFolder.h"
#include "player/PlayerContract.h"

#include <gtest/gtest.h>

#include <fstream>

namespace outside {
namespace {

class FakeHost final : public com::ComObject<IHostActions, IMPParameters> {
 public:
  std::wstring commandLine;
  std::vector<std::vector<std::uint8_t>> loaded;
  std::vector<DWORD> transport;

  HRESULT LoadSongFromStream(IStream* stream, DWORD flag) override {
    std::vector<std::uint8_t> bytes;
    if (flag != 0 || FAILED(storage::ReadWholeStream(stream, bytes))) return E_FAIL;
    loaded.push_back(std::move(bytes));
    return S_OK;
  }
  HRESULT GetCommandLine(LPOLESTR* text) override {
    *text = static_cast<LPOLESTR>(CoTaskMemAlloc((commandLine.size() + 1) * sizeof(wchar_t)));
    std::copy(commandLine.c_str(), commandLine.c_str() + commandLine.size() + 1, *text);
    return S_OK;
  }
  HRESULT MPSetParameter(REFGUID param, LONGLONG, DWORD size, const void* value) override {
    if (param == MPPARAM_TRANSPORT && size == 4) transport.push_back(*static_cast<const DWORD*>(value));
    return S_OK;
  }
  HRESULT ClearUndoHistory() override { return E_NOTIMPL; }
  HRESULT ClearAllTracks() override { return E_NOTIMPL; }
  HRESULT CloseMainWindow() override { return E_NOTIMPL; }
  HRESULT CopySetupInformation(DWORD, DWORD, DWORD) override { return E_NOTIMPL; }
  HRESULT TransferProjectStorage(IStorage*, DWORD, DWORD) override { return E_NOTIMPL; }
  HRESULT GetMixerPlugin(IUnknown**) override { return E_NOTIMPL; }
  HRESULT OpenMidiSettings() override { return E_NOTIMPL; }
  HRESULT OpenAudioSettings() override { return E_NOTIMPL; }
  HRESULT GetDefaultMidiDevices(DWORD*) override { return E_NOTIMPL; }
  HRESULT RemoveProjectParameters() override { return E_NOTIMPL; }
  HRESULT ResetAudioDevice() override { return E_NOTIMPL; }
  HRESULT OpenMetronome() override { return E_NOTIMPL; }
  HRESULT MPGetHostInfo(LPOLESTR*, DWORD*) override { return E_NOTIMPL; }
  HRESULT MPGetSongName(LPOLESTR*, LPOLESTR*) override { return E_NOTIMPL; }
  HRESULT MPGetParameter(REFGUID, LONGLONG, LONGLONG*, DWORD, void*) override { return E_NOTIMPL; }
};

struct CatalogRig {
  sys::test::TestFolder folder;
  sys::FakeMessageBoxService boxes;
  sys::ScopedMessageBoxService boxService{boxes};
  com::ComPtr<FakeHost> host = com::MakeObject<FakeHost>();
  com::ComPtr<CCatalogPlugin> catalog = com::MakeObject<CCatalogPlugin>();

  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = folder.Path() + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  void Connect(const std::string& line) {
    host->commandLine = com::FromUtf8(line);
    DWORD flags = 0;
    ASSERT_EQ(catalog->MPConnect(static_cast<IHostActions*>(host.Get()), nullptr, MPMODE_PLAY, 0, &flags), S_OK);
  }
};

const std::string kSmf = std::string("MThd\0\0\0\6\0\0\0\1\0\x60", 14);

TEST(CCatalogPlugin, AMidiFileOfTheCommandLineLoadsAndPlays) {
  CatalogRig rig;
  const std::string song = rig.Write("my song.mid", kSmf);
  rig.Write("notes.txt", "text");
  rig.Connect("\"" + song + "\" " + rig.folder.Path() + "/notes.txt " + rig.folder.Path() + "/page.dpk");
  ASSERT_EQ(rig.host->loaded.size(), 1u) << "only the Standard MIDI File";
  EXPECT_EQ(rig.host->loaded[0], std::vector<std::uint8_t>(kSmf.begin(), kSmf.end()));
  EXPECT_EQ(rig.host->transport, std::vector<DWORD>{1});
  EXPECT_FALSE(rig.catalog->HostsPageManager());
  EXPECT_TRUE(rig.boxes.Shown().empty());
}

TEST(CCatalogPlugin, AHandedOverFileAsksBeforeItReplacesASongAndDoesNotPlay) {
  CatalogRig rig;
  const std::string song = rig.Write("a.mid", kSmf);
  rig.Connect("");
  EXPECT_EQ(rig.catalog->PassCommandLine(com::FromUtf8(song).c_str()), S_OK);
  EXPECT_EQ(rig.host->loaded.size(), 1u) << "the start-up song is replaced without asking";
  EXPECT_TRUE(rig.boxes.Shown().empty());
  rig.boxes.ScriptAnswer(sys::IDNO);
  rig.catalog->PassCommandLine(com::FromUtf8(song).c_str());
  EXPECT_EQ(rig.boxes.Shown().size(), 1u);
  EXPECT_EQ(rig.host->loaded.size(), 1u) << "refused";
  rig.boxes.ScriptAnswer(sys::IDYES);
  rig.catalog->PassCommandLine(com::FromUtf8(song).c_str());
  EXPECT_EQ(rig.host->loaded.size(), 2u);
  EXPECT_TRUE(rig.host->transport.empty()) << "only the program's own command line plays";
  EXPECT_EQ(rig.catalog->PassCommandLine(nullptr), E_POINTER);
}

} // namespace
} // namespace outside
