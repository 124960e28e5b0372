// Player-contract and DirectX instruments behind the host object, as doubles registered in the
// process: their buffers, their events, their refusals, and the host services they use.
#include "platform/com/ClassFactory.h"
#include "platform/com/ComRuntime.h"
#include "platform/registry/Registry.h"
#include "platform/storage/MemoryStream.h"
#include "plugins/synthhost/CSynthCatalog.h"
#include "plugins/synthhost/CSynthList.h"
#include "plugins/synthhost/CSynthTable.h"
#include "plugins/synthhost/tests/HostRig.h"

#include <gtest/gtest.h>

#include <cstring>

namespace synthhost::test {
namespace {

constexpr CLSID kClsidFakeVrimi = com::GuidLiteral("{0C4D3A10-5D8E-4F5B-9C31-6B7A1E2F3001}");
constexpr CLSID kClsidFakeFilter = com::GuidLiteral("{0C4D3A10-5D8E-4F5B-9C31-6B7A1E2F3002}");

/// What the doubles saw, and how the player-contract double answers its format question.
struct Seen {
  // FakeVrimi returns this as its supported mask. It starts at 2, and one test changes it to 4 and
  // then 1 to steer the host's choice.
  DWORD supportedFormats = 2;
  DWORD chosenFormat = 0;
  int processCalls = 0;
  std::vector<BYTE> inputFormat;  ///< the format block of the last input type
  GUID inputSubtype{};
  // Stored without AddRef, so it serves for comparing identity and must not be called through once
  // the host may be gone.
  IUnknown* host = nullptr;
  std::vector<DxiMidiRecord> midi;
  bool started = false, stopped = false, detached = false;
  std::string loadedState;  ///< what the player-contract double's Load read
};
// The host creates the doubles through their class factories, so a test holds no pointer to them
// and reads their calls here instead. The Doubles constructor resets it, so a test has to change
// its fields after that.
Seen g_seen;

// Answers with fixed values and notes the host's calls in g_seen. Audio goes through Process in
// place, since ProcessInput and ProcessOutput answer E_NOTIMPL.
class FakeVrimi final
    : public com::ComObject<IMPInitialise, IMPFormatSelect, IMediaObject, IMediaObjectInPlace, IPersistStream> {
 public:
  HRESULT GetClassID(CLSID* clsid) override {
    *clsid = kClsidFakeVrimi;
    return S_OK;
  }
  HRESULT IsDirty() override { return S_FALSE; }
  HRESULT Load(IStream* stream) override {
    // Reads at most 31 bytes from wherever the host left the stream, and keeps just the count that
    // was read. The recorded text therefore shows a wrong start position as well as wrong content.
    char text[32] = {};
    ULONG read = 0;
    stream->Read(text, sizeof(text) - 1, &read);
    g_seen.loadedState.assign(text, read);
    return S_OK;
  }
  HRESULT Save(IStream* stream, BOOL) override {
    ULONG written = 0;
    // 14 is the length of the text without its terminating zero.
    return stream->Write("vrimi settings", 14, &written);
  }
  HRESULT GetSizeMax(ULONGLONG*) override { return E_NOTIMPL; }
  HRESULT MPConnect(IUnknown* player, IMPAsyncOutput*, _MPINITIALISE_MODE, DWORD, DWORD*) override {
    g_seen.host = player;
    return S_OK;
  }
  HRESULT MPDisconnect() override { return S_OK; }
  HRESULT MPProcess(IMPEventList*, void*) override {
    ++g_seen.processCalls;
    return S_OK;
  }
  // Current and default stay 2 even when the supported mask lacks that bit, so a test can tell
  // whether the host goes by the mask or by the default.
  HRESULT MPGetFormats(DWORD* current, DWORD* defaultFormat, DWORD* supported) override {
    *current = *defaultFormat = 2;
    *supported = g_seen.supportedFormats;
    return S_OK;
  }
  HRESULT MPSetFormat(DWORD format) override {
    g_seen.chosenFormat = format;
    return S_OK;
  }
  HRESULT GetStreamCount(DWORD*, DWORD*) override { return E_NOTIMPL; }
  HRESULT SetInputType(DWORD, const DMO_MEDIA_TYPE* type, DWORD) override {
    // The format block belongs to the caller, so its bytes are copied here for the test to examine
    // after the call. pbFormat has to point to cbFormat readable bytes.
    g_seen.inputFormat.assign(type->pbFormat, type->pbFormat + type->cbFormat);
    g_seen.inputSubtype = type->subtype;
    return S_OK;
  }
  HRESULT SetOutputType(DWORD, const DMO_MEDIA_TYPE*, DWORD) override { return S_OK; }
  HRESULT GetInputCurrentType(DWORD, DMO_MEDIA_TYPE*) override { return E_NOTIMPL; }
  HRESULT GetOutputCurrentType(DWORD, DMO_MEDIA_TYPE*) override { return E_NOTIMPL; }
  HRESULT GetInputSizeInfo(DWORD, DWORD*, DWORD*, DWORD*) override { return E_NOTIMPL; }
  HRESULT GetOutputSizeInfo(DWORD, DWORD*, DWORD*) override { return E_NOTIMPL; }
  HRESULT Flush() override { return S_OK; }
  HRESULT Discontinuity(DWORD) override { return S_OK; }
  HRESULT AllocateStreamingResources() override { return S_OK; }
  HRESULT FreeStreamingResources() override { return S_OK; }
  HRESULT ProcessInput(DWORD, IMediaBuffer*, DWORD, REFERENCE_TIME, REFERENCE_TIME) override { return E_NOTIMPL; }
  HRESULT ProcessOutput(DWORD, DWORD, DMO_OUTPUT_DATA_BUFFER*, DWORD*) override { return E_NOTIMPL; }
  /// Channel c of every frame holds (c + 1) x 1000.
  HRESULT Process(ULONG size, BYTE* data, REFERENCE_TIME, DWORD) override {
    auto* samples = reinterpret_cast<std::int16_t*>(data);
    for (ULONG i = 0; i < size / 2; ++i) samples[i] = static_cast<std::int16_t>((i % 16 + 1) * 1000);
    return S_OK;
  }
  HRESULT Clone(IMediaObjectInPlace**) override { return E_NOTIMPL; }
  HRESULT GetLatency(REFERENCE_TIME*) override { return E_NOTIMPL; }
};

// Notes the start, stop and detach calls as flags and copies the MIDI records it is given. It
// renders no audio itself; FakeAdapter supplies the samples.
class FakeFilter final : public com::ComObject<IBaseFilter, IDxiSynth> {
 public:
  HRESULT SetHost(IUnknown* host) override {
    g_seen.host = host;
    return S_OK;
  }
  HRESULT Detach() override {
    g_seen.detached = true;
    return S_OK;
  }
  HRESULT Start(DWORD) override {
    g_seen.started = true;
    return S_OK;
  }
  HRESULT Reserved6() override { return E_NOTIMPL; }
  HRESULT Stop(DWORD) override {
    g_seen.stopped = true;
    return S_OK;
  }
  HRESULT Reserved8() override { return E_NOTIMPL; }
  HRESULT PlayMidi(DWORD, IDxiMidiQueue* queue) override {
    // Cleared on each call, so g_seen.midi holds the records of the latest block and not a running
    // total.
    g_seen.midi.clear();
    DWORD count = 0;
    queue->Count(&count);
    for (DWORD i = 0; i < count; ++i) {
      DxiMidiRecord record{};
      queue->Get(i, &record);
      g_seen.midi.push_back(record);
    }
    // The index equal to the count is the first one past the end. With two records, Get(0) and
    // Get(1) deliver and Get(2) has to fail.
    DxiMidiRecord outside{};
    EXPECT_EQ(queue->Get(count, &outside), E_FAIL);
    return S_OK;
  }
};

/// Renders left 0.5 and right -0.25.
class FakeAdapter final : public com::ComObject<IDxiAdapter> {
 public:
  // Makes room for two interleaved channels: a block of 512 frames takes 1024 floats. RenderBlock
  // writes without checking the size, so Attach must come first and with a block at least as long.
  HRESULT Attach(IBaseFilter*, DWORD, DWORD blockSize) override {
    m_samples.resize(2 * blockSize);
    return S_OK;
  }
  // The caller gets a pointer into m_samples, which the adapter still owns. It holds until the
  // next Attach resizes the vector or the adapter goes away, and each call overwrites the previous
  // block.
  HRESULT RenderBlock(float** samples, DWORD blockSize) override {
    for (DWORD f = 0; f < blockSize; ++f) {
      m_samples[2 * f] = 0.5f;
      m_samples[2 * f + 1] = -0.25f;
    }
    *samples = m_samples.data();
    return S_OK;
  }
  HRESULT SetFormat(DWORD, DWORD) override { return S_OK; }

 private:
  std::vector<float> m_samples;
};

/// Registers the doubles' classes for the test (the adapter only when asked).
class Doubles {
 public:
  // Clears g_seen before any class can be created, so nothing recorded by an earlier test remains.
  explicit Doubles(bool adapter) {
    g_seen = Seen{};
    Register(kClsidFakeVrimi, com::MakeClassFactory<FakeVrimi>());
    Register(kClsidFakeFilter, com::MakeClassFactory<FakeFilter>());
    if (adapter) Register(kClsidDxiAdapter, com::MakeClassFactory<FakeAdapter>());
  }
  // Registrations last for the process, so they are revoked here; otherwise an adapter from one
  // test would still be found by the test that needs it missing. Tests declare Doubles before
  // HostRig, so the host is destroyed while the classes are still registered.
  ~Doubles() {
    for (DWORD cookie : m_cookies) CoRevokeClassObject(cookie);
  }

 private:
  void Register(REFCLSID clsid, com::ComPtr<IClassFactory> factory) {
    DWORD cookie = 0;
    EXPECT_EQ(CoRegisterClassObject(clsid, factory.Get(), CLSCTX_INPROC_SERVER, 0, &cookie), S_OK);
    m_cookies.push_back(cookie);
  }
  std::vector<DWORD> m_cookies;
};

// Builds the description by hand, so List()->Create can be tried without a catalogue entry. The
// class id travels as text, and fields not set here keep their defaults.
SynthInfo Described(DWORD kind, REFCLSID clsid, const char* name) {
  SynthInfo info;
  info.kind = kind;
  info.clsid = com::GuidToString(clsid);
  info.name = name;
  return info;
}

TEST(ComInstruments, APlayerContractInstrumentMixesSixteenChannelsIntoTheFirstBuffers) {
  Doubles doubles(false);
  HostRig rig;
  ASSERT_EQ(rig.Connect(), S_OK);
  ASSERT_TRUE(rig.doc->List()->Create(Described(SYNTH_VRIMI, kClsidFakeVrimi, "vrimi"), 48000, 512));
  EXPECT_EQ(g_seen.host, rig.doc->HostUnknown()) << "the host object is the instrument's player";
  EXPECT_EQ(g_seen.chosenFormat, 2u);
  EXPECT_EQ(g_seen.inputSubtype, MEDIASUBTYPE_PCM);
  ASSERT_EQ(g_seen.inputFormat.size(), 36u) << "the header and the 18 extra bytes it announces";
  // The bytes are copied into a real structure rather than read through a cast. Sixteen channels
  // of two bytes make a frame of 32 bytes, and 48000 frames of that make 1536000 bytes a second.
  WAVEFORMATEX wave{};
  std::memcpy(&wave, g_seen.inputFormat.data(), sizeof(wave));
  EXPECT_EQ(wave.nChannels, 16);
  EXPECT_EQ(wave.nSamplesPerSec, 48000u);
  EXPECT_EQ(wave.nAvgBytesPerSec, 48000u * 32);
  EXPECT_EQ(wave.nBlockAlign, 32);
  EXPECT_EQ(wave.cbSize, 18);

  const auto list = com::MakeObject<FakeEventList>();
  // Port 99 belongs to no instrument here, yet the event list must still reach the instrument.
  list->Add(ShortEvent(MPNOTE_ON, 99, 0, 0, 60, 100));
  pluginhost::MPWINDOW window = AudioBlockWindow();
  rig.doc->MPProcess(list.Get(), &window);
  EXPECT_EQ(g_seen.processCalls, 1) << "the whole list, whatever its ports";
  // 7 is neither TRUE nor FALSE, so the check below also proves that Query wrote an answer.
  DWORD answer = 7;
  rig.doc->Query(99, &answer);
  EXPECT_EQ(answer, FALSE);

  // With 16 buffers each channel has its own. With 8, the first eight channels are delivered and
  // the others have nowhere to go.
  for (const std::size_t buffers : {16u, 8u}) {
    SCOPED_TRACE(buffers);
    TestBlock block(buffers);
    ASSERT_EQ(rig.doc->Render(&block.record), S_OK);
    // Frame 17 of channel c sits at index 17 x 16 + c of the interleaved block, so a mistake in
    // separating the channels shows here. Channel 7 carries 8000, which becomes 8000 / 32768 =
    // 0.244.
    for (std::size_t c = 0; c < buffers; ++c) EXPECT_FLOAT_EQ(block.samples[c][17], (c + 1) * 1000 / 32768.0f);
  }
}

TEST(ComInstruments, APlayerContractInstrumentKeepsItsOwnStateInItsStream) {
  Doubles doubles(false);
  HostRig rig;
  ASSERT_EQ(rig.Connect(), S_OK);
  ASSERT_TRUE(rig.doc->List()->Create(Described(SYNTH_VRIMI, kClsidFakeVrimi, "vrimi"), 44100, 512));
  com::ComPtr<IStream> stream;
  ASSERT_EQ(storage::CreateMemoryStream(stream.Put()), S_OK);
  ULONG written = 0;
  stream->Write("xx", 2, &written);  // the state is written from the stream's start
  // The test does not seek between these calls, so the instrument's code has to set the position
  // itself. Saving from the start overwrites the two bytes above; state saved after them, or
  // loaded from the end, would give another text.
  ASSERT_EQ(rig.doc->List()->At(0)->SaveState(stream.Get()), S_OK);
  ASSERT_EQ(rig.doc->List()->At(0)->LoadState(stream.Get()), S_OK);
  EXPECT_EQ(g_seen.loadedState, "vrimi settings");
}

TEST(ComInstruments, APlayerContractInstrumentWithoutAKnownTimeFormatIsRefused) {
  Doubles doubles(false);
  HostRig rig;
  ASSERT_EQ(rig.Connect(), S_OK);
  // Set after Doubles, whose constructor resets the mask to 2. The value 4 contains neither of the
  // two formats that are accepted in these tests, 1 and 2.
  g_seen.supportedFormats = 4;
  EXPECT_FALSE(rig.doc->List()->Create(Described(SYNTH_VRIMI, kClsidFakeVrimi, "vrimi"), 44100, 512));
  g_seen.supportedFormats = 1;
  EXPECT_TRUE(rig.doc->List()->Create(Described(SYNTH_VRIMI, kClsidFakeVrimi, "vrimi"), 44100, 512));
  // The double still names 2 as its default, so choosing 1 shows that the supported mask decides.
  EXPECT_EQ(g_seen.chosenFormat, 1u);
}

TEST(ComInstruments, ADirectXInstrumentAfterATwoOutputVstWritesBuffersTwoAndThree) {
  Doubles doubles(true);
  HostRig rig;
  // synth2 becomes instrument 0 and takes the first two buffers, so the DirectX instrument made
  // next is number 1 and starts at the third.
  ASSERT_TRUE(rig.ConnectWith({"synth2"}));
  ASSERT_TRUE(rig.doc->List()->Create(Described(SYNTH_DXI, kClsidFakeFilter, "dxi"), 44100, 512));
  EXPECT_TRUE(g_seen.started);
  const DWORD port = rig.doc->List()->At(1)->Info().portId;
  ASSERT_NE(port, 0u);
  DWORD answer = 7;
  rig.doc->Query(port, &answer);
  EXPECT_EQ(answer, FALSE) << "only VST instruments answer yes";

  const auto list = com::MakeObject<FakeEventList>();
  // The note is on channel 2, so its status byte is 0x90 + 2 = 0x92. The program change below
  // likewise gives 0xC0 + 2 = 0xC2.
  list->Add(ShortEvent(MPNOTE_ON, port, 2, 100, 60, 100));
  list->Add(ShortEvent(MPNOTE_ON, port + 1, 0, 10, 61, 100));  // another port
  list->Add(ShortEvent(MPPROG_CHNG, port, 2, 200, 7, 55));
  pluginhost::MPWINDOW window = AudioBlockWindow();
  rig.doc->MPProcess(list.Get(), &window);
  // Three events went in and two come out, because the one for port + 1 is not this instrument's.
  ASSERT_EQ(g_seen.midi.size(), 2u);
  const DxiMidiRecord note = g_seen.midi[0], program = g_seen.midi[1];
  // The events were placed at frames 100 and 200, but both records carry time 0: position within
  // the block is not passed on.
  EXPECT_EQ(note.time, 0u);
  EXPECT_EQ((std::vector<int>{note.status, note.data1, note.data2}), (std::vector<int>{0x92, 60, 100}));
  EXPECT_EQ(program.time, 0u);
  // A program change has a single data byte, so the 55 given as the second one must arrive as 0.
  EXPECT_EQ((std::vector<int>{program.status, program.data1, program.data2}), (std::vector<int>{0xC2, 7, 0}));

  TestBlock block(4);
  ASSERT_EQ(rig.doc->Render(&block.record), S_OK);
  // 20 and 21 come from synth2, 0.5 and -0.25 from FakeAdapter's left and right.
  EXPECT_EQ(block.samples[0][5], 20.0f);
  EXPECT_EQ(block.samples[1][5], 21.0f);
  EXPECT_EQ(block.samples[2][5], 0.5f);
  EXPECT_EQ(block.samples[3][5], -0.25f);
  // Three buffers leave the second instrument half a pair: its left goes to buffer 2 and its right
  // is dropped, without the render failing.
  TestBlock narrow(3);
  ASSERT_EQ(rig.doc->Render(&narrow.record), S_OK);
  EXPECT_EQ(narrow.samples[2][5], 0.5f) << "a missing right buffer leaves the left";

  // g_seen outlives the instrument, so its last calls can be read after removal. The removed list
  // holds this one port, which shows that synth2 kept its own.
  rig.doc->List()->Remove(1);
  EXPECT_TRUE(g_seen.stopped);
  EXPECT_TRUE(g_seen.detached);
  EXPECT_EQ(rig.player->removed, std::vector<DWORD>{port});
}

TEST(ComInstruments, WithoutTheAdapterNoDirectXInstrumentIsOfferedOrConnects) {
  Doubles doubles(false);
  HostRig rig;
  // The filter is registered in the process and also entered in the registry, so the lookup and
  // the creation below are refused over the adapter, not over an unknown instrument.
  const std::string clsid = com::GuidToString(kClsidFakeFilter);
  ASSERT_EQ(registry::WriteString(HKEY_CURRENT_USER, "Software\\Classes\\CLSID\\" + clsid, "", "Fake DXi"),
            ERROR_SUCCESS);
  ASSERT_EQ(registry::WriteString(HKEY_LOCAL_MACHINE, "Software\\Classes\\MfxSoftSynths\\" + clsid, "", ""),
            ERROR_SUCCESS);
  ASSERT_EQ(rig.Connect(), S_OK);
  SynthInfo found;
  EXPECT_FALSE(rig.doc->Catalog()->FindByName("Fake DXi", SYNTH_DXI, found));
  EXPECT_FALSE(rig.doc->List()->Create(Described(SYNTH_DXI, kClsidFakeFilter, "dxi"), 44100, 512));
  // A failed creation must not leave a virtual port behind in the player.
  EXPECT_TRUE(rig.player->ports.empty());
}

TEST(ComInstruments, RegisteredPlayerContractInstrumentsNeedTheSoftSynthTypeBit) {
  HostRig rig;
  // Both entries get the same kinds of registry values and differ in the type bits: 0x4 is
  // offered, 0x2 is not.
  const struct {
    const char* clsid;
    DWORD type;
    bool offered;
  } cases[] = {
      {"{0C4D3A10-5D8E-4F5B-9C31-6B7A1E2F3011}", 0x4, true},
      {"{0C4D3A10-5D8E-4F5B-9C31-6B7A1E2F3012}", 0x2, false},
  };
  for (const auto& c : cases) {
    const std::string name = std::string("instrument ") + c.clsid;
    registry::WriteString(HKEY_CURRENT_USER, std::string("Software\\Classes\\CLSID\\") + c.clsid, "", name);
    registry::WriteString(HKEY_CURRENT_USER, std::string("Software\\Classes\\CLSID\\") + c.clsid + "\\InprocServer32",
                          "", "/opt/instruments/one.so");
    registry::WriteDword(HKEY_LOCAL_MACHINE, std::string("Software\\MIDI Plugins\\") + c.clsid, "Type", c.type);
  }
  // Made after the registry entries and searched directly, with no host connection.
  CSynthCatalog catalog(rig.folder);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clsid);
    SynthInfo found;
    EXPECT_EQ(catalog.FindByName(std::string("instrument ") + c.clsid, SYNTH_VRIMI, found), c.offered);
    if (c.offered) {
      // The folder is the server path without its file name. The path is just registry text; the
      // test creates no file there.
      EXPECT_EQ(found.folder, "/opt/instruments");
      EXPECT_EQ(found.clsid, c.clsid);
    }
  }
}

TEST(HostServices, AnswerTheirDefaultsAndKeepTheirBuffers) {
  HostRig rig;
  EXPECT_EQ(rig.doc->TicksPerQuarter(), 960) << "not connected";
  EXPECT_EQ(rig.doc->TicksToMs(960), 0);
  // Starting from 5 shows that both results are written, the zero included.
  LONG tick = 5, tempo = 5;
  EXPECT_EQ(rig.doc->TempoAt(0, &tick, &tempo), S_OK);
  EXPECT_EQ(tick, 0);
  EXPECT_EQ(tempo, 12000);
  EXPECT_EQ(rig.doc->TempoAt(0, nullptr, &tempo), E_FAIL);

  // Converting ticks to ticks needs no tempo, so it works unconnected and leaves 480 as it was.
  SynthTime time{kSynthTimeTicks, 0, 480};
  EXPECT_EQ(rig.doc->ConvertSynthTime(&time, kSynthTimeTicks), S_OK);
  EXPECT_EQ(time.value, 480);
  EXPECT_EQ(rig.doc->ConvertSynthTime(nullptr, kSynthTimeTicks), E_FAIL);

  void* first = nullptr;
  ASSERT_EQ(rig.doc->AllocBuffer(8, &first), S_OK);
  BYTE* data = nullptr;
  DWORD size = 0;
  ASSERT_EQ(rig.doc->GetBuffer(first, &data, &size), S_OK);
  EXPECT_EQ(size, 8u);
  std::memcpy(data, "abcdefgh", 8);
  void* copy = nullptr;
  // Copies the first 4 of 8 bytes into a buffer with a handle of its own. Its reported size must
  // be 4, since the string below is built from that size.
  ASSERT_EQ(rig.doc->CopyBuffer(first, 4, &copy), S_OK);
  ASSERT_EQ(rig.doc->GetBuffer(copy, &data, &size), S_OK);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), "abcd");
  // The address of a local variable is a valid pointer but no buffer handle, so the host has to
  // tell its own handles from others.
  int foreign = 0;
  EXPECT_EQ(rig.doc->GetBuffer(&foreign, &data, &size), E_INVALIDARG) << "a handle it never made";
  EXPECT_EQ(rig.doc->GetBuffer(first, nullptr, &size), E_INVALIDARG);
  EXPECT_EQ(rig.doc->AllocBuffer(8, nullptr), E_FAIL);
}

} // namespace
} // namespace synthhost::test
