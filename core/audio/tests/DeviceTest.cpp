// The audio device's calls outside streaming: the edge cases of lists, selection, rates,
// states and device changes, and the settings the setup pages read and write.
#include "core/audio/tests/DeviceFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace core::audio::testing {

namespace {

using AudioDevice = DeviceFixture;

// Each case runs on a fresh device with the test client registered.
struct EdgeCase {
  const char* name;
  void (*run)(DeviceFixture& f, CoreAudioDevice& device, ::audio::FakePcmBackend& fake);
};

// Two refusals with different codes: 88200 is a bad argument whatever is selected, while 44100 is
// a known rate that fails only because no capabilities were queried on this fresh device.
void SampleRate88200(DeviceFixture&, CoreAudioDevice& device, ::audio::FakePcmBackend&) {
  EXPECT_EQ(device.SetSampleRate(88200), E_INVALIDARG) << "listed by the setup pages, not supported";
  EXPECT_EQ(device.SetSampleRate(44100), E_FAIL) << "no probed selection: the mode's mask is 0";
}

void NoWaveInput(DeviceFixture&, CoreAudioDevice& device, ::audio::FakePcmBackend&) {
  ASSERT_EQ(device.SelectDevice(1, -1, 0), S_OK);
  // Starting at -1 shows that both counts are really written. The 2 outputs come without any
  // output having been selected in this case.
  LONG inputs = -1, outputs = -1;
  ASSERT_EQ(device.GetChannelCounts(&inputs, &outputs), S_OK);
  EXPECT_EQ(inputs, 0);
  EXPECT_EQ(outputs, 2);
  char record[64];
  LONG needed = 0;
  EXPECT_EQ(device.GetChannelInfo(1, 0, reinterpret_cast<CoreChannelInfo*>(record), sizeof(record), &needed),
            E_INVALIDARG);
}

// Follows one list through three changes. Mic is 0 and Line becomes 1; with only Line plugged in,
// slot 0 stays behind as absent; when the backend then reports Line before Mic, each still answers
// at its old index. Callers may therefore keep an index across device changes, but must expect
// lookups on it to fail.
void UnplugAndReplug(DeviceFixture& f, CoreAudioDevice& device, ::audio::FakePcmBackend& fake) {
  using ::audio::PcmDirection;
  fake.SetDevices(PcmDirection::Capture, {"Mic", "Line"});
  DWORD flags = 0;
  // Codes 7, 0x8004 and 0x8000 each make the device read the backend's lists again. Changing the
  // fake's list alone is not enough, so every SetDevices here is followed by such a call.
  ASSERT_EQ(device.OnDeviceChange(7, nullptr, &flags), S_OK);
  EXPECT_EQ(f.IndexOf(1, "Line"), 1);
  fake.SetDevices(PcmDirection::Capture, {"Line"});
  ASSERT_EQ(device.OnDeviceChange(0x8004, nullptr, &flags), S_OK);
  // This bit is set although GetDeviceCount still answers 2 below: it reports a change in what is
  // present, not in the length of the list.
  EXPECT_EQ(flags & 0x80000000u, 0x80000000u) << "the device count changed";
  // Nothing was selected in this case, so index 0 is the input a fresh device starts with.
  EXPECT_EQ(flags & 0x4, 0x4) << "the selected input (index 0, Mic) is gone";
  LONG count = 0;
  ASSERT_EQ(device.GetDeviceCount(1, &count), S_OK);
  EXPECT_EQ(count, 2) << "entries are never removed";
  char name[16];
  LONG length = 0;
  EXPECT_EQ(device.GetDeviceName(1, 0, name, sizeof(name), &length), E_INVALIDARG) << "absent: lookups fail";
  EXPECT_EQ(device.SelectDevice(1, 0, 2), E_INVALIDARG);
  EXPECT_EQ(f.IndexOf(1, "Line"), 1) << "the others keep their index";
  fake.SetDevices(PcmDirection::Capture, {"Line", "Mic"});
  ASSERT_EQ(device.OnDeviceChange(0x8000, nullptr, &flags), S_OK);
  EXPECT_EQ(f.IndexOf(1, "Mic"), 0) << "back at its old index";
  EXPECT_EQ(device.SelectDevice(1, 0, 2), S_OK);
}

// One channel is refused both when asking for capabilities and when selecting; the same device
// with two channels answers the query.
void DirectSoundMono(DeviceFixture& f, CoreAudioDevice& device, ::audio::FakePcmBackend&) {
  CoreRateMasks masks;
  const LONG speakers = f.IndexOf(4, "Speakers");
  EXPECT_EQ(device.GetDeviceCaps(0, 4, speakers, 1, &masks), E_INVALIDARG);
  ASSERT_EQ(device.GetDeviceCaps(0, 4, speakers, 2, &masks), S_OK);
  EXPECT_EQ(masks.masks[1], 1u | 2u | 4u | 32u | 128u) << "every rate, 16-bit only";
  // The three other masks are joined with OR, so a single stray bit in one of them fails the
  // check.
  EXPECT_EQ(masks.masks[0] | masks.masks[2] | masks.masks[3], 0u);
  EXPECT_EQ(device.SelectDevice(4, speakers, 1), E_INVALIDARG);
}

// The device is opened but never started, so this pins down what Stop does in between: it closes
// the device. A second Stop and a Close then have nothing to act on and fail.
void StopOnOpenDevice(DeviceFixture& f, CoreAudioDevice& device, ::audio::FakePcmBackend&) {
  f.SelectOffline();
  CoreOpenFormat format;
  ASSERT_EQ(device.Open(&format), S_OK);
  EXPECT_EQ(device.Open(&format), S_OK) << "already open";
  EXPECT_EQ(device.Stop(), S_OK) << "an open device closes";
  EXPECT_EQ(device.Start(), E_FAIL) << "closed until opened again";
  EXPECT_EQ(device.Stop(), E_FAIL);
  EXPECT_EQ(device.Close(), E_FAIL);
}

void DeviceChange0x8005(DeviceFixture&, CoreAudioDevice& device, ::audio::FakePcmBackend&) {
  // The 77 shows that a code which reports nothing still clears the caller's flags instead of
  // leaving them as they were.
  DWORD flags = 77;
  EXPECT_EQ(device.OnDeviceChange(0x8005, nullptr, &flags), S_OK);
  EXPECT_EQ(flags, 0u);
}

void WaveModeFormat2(DeviceFixture& f, CoreAudioDevice& device, ::audio::FakePcmBackend&) {
  const LONG speakers = f.IndexOf(4, "Speakers");
  CoreRateMasks masks;
  // This query has to come before the rate is set: it fills the mask that SetSampleRate checks.
  // With it 96000 is accepted at the end, whereas the 88200 case, which skips it, gets E_FAIL even
  // for 44100.
  ASSERT_EQ(device.GetDeviceCaps(0, 4, speakers, 2, &masks), S_OK);
  ASSERT_EQ(device.SelectDevice(4, speakers, 2), S_OK);
  ASSERT_EQ(device.SelectDevice(1, -1, 0), S_OK);
  EXPECT_EQ(device.SetDeviceParam(1, 2), E_FAIL) << "only the 16-bit masks are ever filled";
  EXPECT_EQ(device.SetDeviceParam(1, 1), S_OK);
  EXPECT_EQ(device.SetDeviceParam(3, 1), E_INVALIDARG);
  EXPECT_EQ(device.SetSampleRate(96000), S_OK);
}

void ClosingTheOpenDeviceWhenItsOutputGoes(DeviceFixture& f, CoreAudioDevice& device, ::audio::FakePcmBackend& fake) {
  const LONG speakers = f.IndexOf(4, "Speakers");
  CoreRateMasks masks;
  ASSERT_EQ(device.GetDeviceCaps(0, 4, speakers, 2, &masks), S_OK);
  ASSERT_EQ(device.SelectDevice(4, speakers, 2), S_OK);
  ASSERT_EQ(device.SelectDevice(1, -1, 0), S_OK);
  ASSERT_EQ(device.SetDeviceParam(1, 1), S_OK);
  CoreOpenFormat format;
  ASSERT_EQ(device.Open(&format), S_OK);
  // An empty playback list takes away the output the device was opened on, while the capture list
  // stays as it was.
  fake.SetDevices(::audio::PcmDirection::Playback, {});
  DWORD flags = 0;
  ASSERT_EQ(device.OnDeviceChange(7, nullptr, &flags), S_OK);
  // The comparison is exact, 0x80000005, so an additional bit would fail the test as well.
  EXPECT_EQ(flags, 0x80000000u | 0x4 | 0x1) << "closed for the lost output (bit 0), selection gone (bit 2)";
  EXPECT_EQ(device.Close(), E_FAIL) << "the device closed itself";
}

void KernelStreamingHasNoDevices(DeviceFixture&, CoreAudioDevice& device, ::audio::FakePcmBackend&) {
  // The 9 shows that the count is written as 0: lists 5 and 6 exist but are empty, while list 3 is
  // refused as unknown.
  LONG count = 9;
  EXPECT_EQ(device.GetDeviceCount(5, &count), S_OK);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(device.GetDeviceCount(6, &count), S_OK);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(device.GetDeviceCount(3, &count), E_INVALIDARG);
  EXPECT_EQ(device.SelectDevice(6, 0, 2), E_INVALIDARG);
  EXPECT_EQ(device.SetDeviceParam(2, 1), E_FAIL) << "the mode cannot be used";
  // Selector 1 reads the three setting words and selector 2 writes them. The zeros passed in come
  // back as 1 and 2, which shows that the read filled them.
  LONG settings[3] = {0, 0, 0};
  ASSERT_EQ(device.GetDeviceParam(2, 1, settings, 0), S_OK);
  EXPECT_EQ(settings[0], 1);
  EXPECT_EQ(settings[1], 2);
  LONG bad[3] = {4, 1, 0};
  EXPECT_EQ(device.GetDeviceParam(2, 2, bad, 0), E_INVALIDARG) << "at least two buffers";
  LONG good[3] = {4, 3, 1};
  EXPECT_EQ(device.GetDeviceParam(2, 2, good, 0), S_OK);
  EXPECT_EQ(device.GetDeviceParam(2, 9, good, 0), E_NOTIMPL);
  CoreKsFrameQuery query;
  LONG frames = 0;
  // The last argument carries the address of the result as an integer. Passing 0 there gives
  // E_POINTER, although the query would be refused for lack of a device anyway, so the missing
  // address is noticed first.
  EXPECT_EQ(device.GetDeviceParam(2, 0, &query, reinterpret_cast<std::intptr_t>(&frames)), E_INVALIDARG)
      << "no device has a frame size";
  EXPECT_EQ(device.GetDeviceParam(2, 0, &query, 0), E_POINTER);
}

} // namespace

TEST_F(AudioDevice, EdgeCases) {
  const EdgeCase cases[] = {
      {"SetSampleRate 88200", &SampleRate88200},
      {"waveIn -1 in mode 1", &NoWaveInput},
      {"unplug and replug a capture device", &UnplugAndReplug},
      {"DirectSound with one channel", &DirectSoundMono},
      {"Stop on an open device", &StopOnOpenDevice},
      {"OnDeviceChange 0x8005", &DeviceChange0x8005},
      {"mode 1 with format 2", &WaveModeFormat2},
      {"the open device's output unplugged", &ClosingTheOpenDeviceWhenItsOutputGoes},
      {"kernel streaming", &KernelStreamingHasNoDevices},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one fake backend and some leave its lists changed: the unplug case ends with
    // Line and Mic, the lost output case with no playback device. Both lists are set again before
    // the new device is made, so the order of the cases does not matter.
    m_fake.SetDevices(::audio::PcmDirection::Playback, {"Speakers"});
    m_fake.SetDevices(::audio::PcmDirection::Capture, {"Mic"});
    CoreAudioBackends backends;
    backends.pcm = {&m_fake, &m_offline};
    backends.asio = &m_drivers;
    m_device = com::MakeObject<CoreAudioDevice>(backends);
    Connect();
    c.run(*this, *m_device, m_fake);
    // A failed ASSERT returns only from the case's own function, so the loop still gets here and
    // closes a device the case left open. The result is not checked, because Stop fails on a
    // device that is already closed.
    m_device->Stop();
  }
}

TEST_F(AudioDevice, NamesAreCutToTheBufferAndLengthsCountTheTerminator) {
  const LONG speakers = IndexOf(4, "Speakers");
  // Five bytes hold four characters and the terminator, so "Speakers" becomes "Spea". The length
  // is still 9, the full 8 characters plus terminator, which tells a caller how large a buffer to
  // bring.
  char text[5] = "xxxx";
  LONG length = 0;
  ASSERT_EQ(m_device->GetDeviceName(4, speakers, text, sizeof(text), &length), S_OK);
  EXPECT_STREQ(text, "Spea");
  EXPECT_EQ(length, 9);
  EXPECT_EQ(m_device->GetDeviceName(4, speakers, text, 0, &length), E_INVALIDARG);
  EXPECT_EQ(m_device->GetDeviceName(4, -1, text, sizeof(text), &length), E_INVALIDARG);
  EXPECT_EQ(m_device->GetDeviceName(2, 0, text, sizeof(text), &length), E_INVALIDARG);
  EXPECT_EQ(m_device->GetDeviceCount(4, nullptr), E_POINTER);

  Connect();
  CoreRateMasks masks;
  ASSERT_EQ(m_device->GetDeviceCaps(0, 4, speakers, 2, &masks), S_OK);
  ASSERT_EQ(m_device->SelectDevice(4, speakers, 2), S_OK);
  // The channel record: 12 bytes of head, then the name cut to fit with its terminator.
  struct Case {
    LONG size;
    const char* name;
  };
  // The name gets the record size less 16: a size of 16 leaves 0 characters, 19 leaves 3 ("Spe"),
  // and 40 has room for all 8.
  for (const Case c : {Case{16, ""}, Case{19, "Spe"}, Case{40, "Speakers"}}) {
    SCOPED_TRACE(c.size);
    // The 8 spare bytes filled with '#' lie behind the size given to the call, so a write past
    // that size shows up.
    std::vector<char> record(static_cast<std::size_t>(c.size) + 8, '#');
    LONG needed = 0;
    ASSERT_EQ(m_device->GetChannelInfo(0, 1, reinterpret_cast<CoreChannelInfo*>(record.data()), c.size, &needed), S_OK);
    // The needed size does not depend on the size passed in: 16 plus the 8 characters of
    // "Speakers" in all three cases.
    EXPECT_EQ(needed, 8 + 16);
    EXPECT_STREQ(record.data() + 12, c.name);
    EXPECT_EQ(record[static_cast<std::size_t>(c.size)], '#') << "nothing written past the record";
    LONG head[3];
    std::memcpy(head, record.data(), sizeof(head));
    EXPECT_EQ(head[0], 0) << "active";
    EXPECT_EQ(head[1], 1);
    EXPECT_EQ(head[2], 2);
  }
  // Size 15 is one byte under the smallest record accepted above, and channel 2 is one past the
  // two selected. Both give E_INVALIDARG even though the record pointer is null.
  EXPECT_EQ(m_device->GetChannelInfo(0, 0, nullptr, 15, nullptr), E_INVALIDARG);
  EXPECT_EQ(m_device->GetChannelInfo(0, 2, nullptr, 16, nullptr), E_INVALIDARG);
}

TEST_F(AudioDevice, WaveBufferSettingsChangeOnlyAsAWhole) {
  CoreWaveBufferSettings settings;
  ASSERT_EQ(m_device->GetDeviceParam(1, 0, &settings, 0), S_OK);
  EXPECT_EQ(settings.preOutputSamples, 4096);
  EXPECT_EQ(settings.outputSlots, 80);
  EXPECT_EQ(settings.timerDelayMs, 2);
  // Both refused blocks also carry 256 in their second word. If words were stored before the whole
  // block was checked, the read that follows would show 256 instead of 128.
  LONG noDelay[8] = {0, 256, 0, 0, 5, 0, 0, 1};
  EXPECT_EQ(m_device->GetDeviceParam(1, 1, noDelay, 0), E_INVALIDARG);
  LONG badKind[8] = {0, 256, 0, 0, 5, 3, 0, 2};
  EXPECT_EQ(m_device->GetDeviceParam(1, 1, badKind, 0), E_INVALIDARG);
  ASSERT_EQ(m_device->GetDeviceParam(1, 0, &settings, 0), S_OK);
  EXPECT_EQ(settings.baseBlockFrames, 128) << "a refused write changes nothing";
  LONG periodic[8] = {0, 256, 0, 0, 5, 3, 1, 1};
  ASSERT_EQ(m_device->GetDeviceParam(1, 1, periodic, 0), S_OK);
  ASSERT_EQ(m_device->GetDeviceParam(1, 0, &settings, 0), S_OK);
  EXPECT_EQ(settings.baseBlockFrames, 256);
  EXPECT_EQ(settings.captureBuffers, 80) << "a zero word keeps its value";
  EXPECT_EQ(settings.timerKind, 1);
  EXPECT_EQ(m_device->GetDeviceParam(1, 0, nullptr, 0), E_POINTER);
  EXPECT_EQ(m_device->GetDeviceParam(7, 0, &settings, 0), E_INVALIDARG);
}

TEST_F(AudioDevice, ClientRegistrationAndPerformanceFigures) {
  EXPECT_EQ(m_device->ReleaseClient(), E_FAIL);
  CoreOpenFormat format;
  EXPECT_EQ(m_device->Open(&format), E_FAIL) << "no client";
  // The null format is reported as E_POINTER even though the missing client would also make Open
  // fail.
  EXPECT_EQ(m_device->Open(nullptr), E_POINTER);
  Connect();
  EXPECT_EQ(m_device->SetClient(m_client.Get()), E_FAIL) << "one client at a time";
  LONG out = 0, out2 = 0;
  ASSERT_EQ(m_device->GetPerformance(0, &out, &out2), S_OK);
  EXPECT_EQ(out, 256);
  LONG interval = 250;
  EXPECT_EQ(m_device->GetPerformance(1, &interval, nullptr), S_OK);
  // Both values start at 5 so that the zeros below must have been written by the call.
  out = out2 = 5;
  ASSERT_EQ(m_device->GetPerformance(2, &out, &out2), S_OK);
  EXPECT_EQ(out, 0) << "both 0 unless running";
  EXPECT_EQ(out2, 0);
  EXPECT_EQ(m_device->GetPerformance(3, &out, &out2), E_INVALIDARG);
  ASSERT_EQ(m_device->SetSyncInterval(20), S_OK);
  LONG sync = 0;
  ASSERT_EQ(m_device->GetSyncInterval(&sync), S_OK);
  EXPECT_EQ(sync, 20);
  EXPECT_EQ(m_device->GetSyncInterval(nullptr), E_POINTER);

  m_home.Write("ressaaudio.ini", "[debug]\nshow=2\n");
  SelectOffline();
  ASSERT_EQ(m_device->Open(&format), S_OK);
  ASSERT_EQ(m_device->Start(), S_OK);
  // Two blocks of 512 frames at 44100 Hz move the driven clock by about 23 ms, so the next query
  // reaches a device that is running.
  ASSERT_TRUE(DriveBlocks(2));
  ASSERT_EQ(m_device->GetPerformance(2, &out, &out2), S_OK);
  // One millisecond is 1000000 ns; the two bounds allow a factor of ten either way, which catches
  // a wrong unit without depending on the speed of the machine.
  EXPECT_GT(out, 100000) << "counter ticks per ms (ns)";
  EXPECT_LT(out, 10000000);
  EXPECT_EQ(m_device->ReleaseClient(), S_OK) << "stops the running device";
  EXPECT_EQ(m_device->Close(), E_FAIL);
}

} // namespace core::audio::testing
