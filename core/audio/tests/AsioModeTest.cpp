// The low-latency mode over the fake driver: sample conversions of every type in both
// directions, padding channels, the temporary one-channel buffer, driver messages and the
// buffer switch as the block call.
#include "core/audio/AsioSampleConvert.h"
#include "core/audio/tests/DeviceFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace core::audio::testing {

namespace {

using namespace ::audio;

// One sample type with the bytes a driver holds for the three kFloats values. When converts is
// false, both conversion directions must leave their destination untouched, so the bytes then
// serve only as input that has to be ignored.
struct TypeCase {
  long type;
  std::vector<std::uint8_t> bytes;  // the driver's samples of kFloats
  bool converts;
};

// These values are exact in binary and scale to whole numbers, so no rounding rule is needed to
// compare them: 0.5 * 32768 = 16384. The -1.0 reaches negative full scale, which has no positive
// counterpart in two's complement.
constexpr float kFloats[3] = {0.5f, -1.0f, 0.25f};

// Takes ints so that the tables can list plain literals without narrowing errors; each keeps only
// its low 8 bits.
std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<std::uint8_t> out;
  for (int v : values) out.push_back(static_cast<std::uint8_t>(v));
  return out;
}

// Copies each value's in-memory representation, so the result is little-endian because the host
// is.
template <class T>
std::vector<std::uint8_t> Little(std::initializer_list<T> values) {
  std::vector<std::uint8_t> out;
  for (T v : values) {
    std::uint8_t b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    out.insert(out.end(), b, b + sizeof(T));
  }
  return out;
}

// The 24-bit row is packed, three bytes a sample with the low byte first: 0.5 is 0x400000, stored
// as 00 00 40. The LSB16 to LSB24 rows keep a shorter sample at the low end of a 32-bit word, so
// the scale follows the sample's width and not the word's: at 18 bits 0.5 * 131072 = 65536. In the
// rows that do not convert the byte values are arbitrary; what counts is that there are enough of
// them for three samples.
std::vector<TypeCase> TypeCases() {
  return {
      {ASIOSTInt16LSB, Little<std::int16_t>({16384, -32768, 8192}), true},
      {ASIOSTInt24LSB, Bytes({0x00, 0x00, 0x40, 0x00, 0x00, 0x80, 0x00, 0x00, 0x20}), true},
      {ASIOSTInt32LSB, Little<std::int32_t>({1073741824, INT32_MIN, 536870912}), true},
      {ASIOSTFloat32LSB, Little<float>({0.5f, -1.0f, 0.25f}), true},
      {ASIOSTFloat64LSB, Little<double>({0.5, -1.0, 0.25}), true},
      {ASIOSTInt32LSB16, Little<std::int32_t>({16384, -32768, 8192}), true},
      {ASIOSTInt32LSB18, Little<std::int32_t>({65536, -131072, 32768}), true},
      {ASIOSTInt32LSB20, Little<std::int32_t>({262144, -524288, 131072}), true},
      {ASIOSTInt32LSB24, Little<std::int32_t>({4194304, -8388608, 2097152}), true},
      {ASIOSTInt16MSB, Bytes({1, 2, 3, 4, 5, 6}), false},
      {ASIOSTInt24MSB, Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9}), false},
      {ASIOSTInt32MSB, Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}), false},
      {ASIOSTFloat32MSB, Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}), false},
      {ASIOSTFloat64MSB, std::vector<std::uint8_t>(24, 7), false},
      {ASIOSTInt32MSB24, Bytes({9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2}), false},
  };
}

} // namespace

TEST(AsioSampleConvert, EveryTypeBothWaysAndBigEndianUntouched) {
  for (const TypeCase& c : TypeCases()) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(AsioTypeConverts(c.type), c.converts);
    // The 9s here and the 0xEE fill below lie outside the expected results, so a conversion that
    // wrote nothing can be told from one that wrote a wrong value.
    float in[3] = {9, 9, 9};
    AsioToFloat(c.type, c.bytes.data(), in, 3);
    std::vector<std::uint8_t> out(c.bytes.size(), 0xEE);
    FloatToAsio(c.type, kFloats, out.data(), 3);
    if (!c.converts) {
      EXPECT_EQ(in[0], 9.0f) << "big-endian data reaches no float";
      EXPECT_EQ(out, std::vector<std::uint8_t>(c.bytes.size(), 0xEE)) << "and no float reaches the driver";
      continue;
    }
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(in[i], kFloats[i]) << i;
    // This type does not return the same bytes after a round trip, because the way out uses a
    // slightly smaller scale than the way in. The third sample shows it too: 0.25 * 8388607.49999
    // is 2097151.87, cut to 0x1FFFFF, while the driver's own 0.25 was 0x200000.
    if (c.type == ASIOSTInt24LSB) {
      // x 8388607.49999, truncated toward zero: 0.5 gives 0x3FFFFF and -1 gives -0x7FFFFF.
      EXPECT_EQ(out, Bytes({0xFF, 0xFF, 0x3F, 0x01, 0x00, 0x80, 0xFF, 0xFF, 0x1F}));
    } else {
      EXPECT_EQ(out, c.bytes);
    }
  }
}

// Samples past full scale must stop at the limit of the type. Without the clip, 1.5 at 16 bits
// would be 49152, which wraps to -16384 and turns a loud peak into a jump of the opposite sign.
TEST(AsioSampleConvert, IntegerTypesClipPastFullScale) {
  const float loud[2] = {1.5f, -1.5f};
  struct Case {
    long type;
    std::vector<std::uint8_t> bytes;
  };
  // The 20-bit row needs a clip of its own: 1.5 * 524288 = 786432 fits easily in the 32-bit word,
  // so a check against the word's range would let it through. The expected limit is 524287.
  const Case cases[] = {
      {ASIOSTInt16LSB, Little<std::int16_t>({32767, -32768})},
      {ASIOSTInt24LSB, Bytes({0xFF, 0xFF, 0x7F, 0x00, 0x00, 0x80})},  // no wrap to the other sign
      {ASIOSTInt32LSB, Little<std::int32_t>({INT32_MAX, INT32_MIN})},
      {ASIOSTInt32LSB20, Little<std::int32_t>({524287, -524288})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    std::vector<std::uint8_t> out(c.bytes.size());
    FloatToAsio(c.type, loud, out.data(), 2);
    EXPECT_EQ(out, c.bytes);
  }
}

namespace {

class AsioMode : public DeviceFixture {
 protected:
  // Registers the client and selects driver `name` (probed) in mode 0.
  void SelectDriver(const std::string& name) {
    Connect();
    const LONG index = IndexOf(0, name);
    // A failing ASSERT returns from this helper only and the calling test runs on, so the first
    // failure reported is the one that explains the rest.
    ASSERT_GE(index, 0);
    CoreAsioCaps caps;
    // The probe has to come before SelectDevice, which answers E_INVALIDARG for a driver whose
    // caps were not yet read.
    ASSERT_EQ(m_device->GetDeviceCaps(0, 0, index, 0, &caps), S_OK);
    ASSERT_EQ(m_device->SelectDevice(0, index, 0), S_OK);
    ASSERT_EQ(m_device->SetDeviceParam(0, 1), S_OK);
  }
};

} // namespace

TEST_F(AsioMode, ProbeGivesTheDriverRecord) {
  FakeAsioSetup setup;
  setup.inputTypes = {ASIOSTInt16LSB};
  setup.outputTypes = {ASIOSTInt16LSB, ASIOSTInt16LSB, ASIOSTInt16LSB};
  setup.rates = {44100, 96000, 88200};
  setup.canInputMonitor = true;
  m_drivers.Add("Fake", setup);
  const LONG index = IndexOf(0, "Fake");
  ASSERT_EQ(index, 0);
  CoreAsioCaps caps;
  EXPECT_EQ(m_device->SelectDevice(0, index, 0), E_INVALIDARG) << "not probed yet";
  ASSERT_EQ(m_device->GetDeviceCaps(0, 0, index, 0, &caps), S_OK);
  EXPECT_EQ(caps.inputChannels, 1);
  EXPECT_EQ(caps.outputChannels, 3);
  // The setup gives no latencies or buffer size, so these are the fake driver's defaults.
  EXPECT_EQ(caps.inputLatencyFrames, 64);
  EXPECT_EQ(caps.outputLatencyFrames, 128);
  EXPECT_EQ(caps.preferredBufferFrames, 64);
  // Three rates are offered but only two bits are expected, 4 | 128 = 132, so the mask does not
  // hold one bit for each rate the driver accepts.
  EXPECT_EQ(caps.rateMask, 4u | 128u);
  EXPECT_EQ(caps.canInputMonitor, 1);
  // Only one driver was added, so index 1 is just past the end of the list.
  EXPECT_EQ(m_device->GetDeviceCaps(0, 0, 1, 0, &caps), E_INVALIDARG);
}

// Channel counts are rounded up to even: one input is reported as 2 and three outputs as 4. The
// states then tell the channels apart: 0 is in use, 1 exists but is not in use, 2 is padding with
// no driver channel behind it. Output 2 exists yet stays out of the stream, so it gets no driver
// buffer.
TEST_F(AsioMode, ThreeOutputsAreReportedAsFourTheFourthNotPresent) {
  FakeAsioSetup setup;
  setup.inputTypes = {ASIOSTInt16LSB};
  setup.outputTypes = {ASIOSTInt16LSB, ASIOSTInt32LSB, ASIOSTFloat32LSB};
  m_drivers.Add("Fake", setup);
  SelectDriver("Fake");
  LONG inputs = 0, outputs = 0;
  ASSERT_EQ(m_device->GetChannelCounts(&inputs, &outputs), S_OK);
  EXPECT_EQ(inputs, 2);
  EXPECT_EQ(outputs, 4);
  struct Case {
    LONG direction, channel, state;
  };
  // Direction 0 is output and 1 is input. The trace number joins the two fields, so 11 means input
  // 1.
  for (const Case c : {Case{0, 0, 0}, Case{0, 1, 0}, Case{0, 2, 1}, Case{0, 3, 2}, Case{1, 0, 0}, Case{1, 1, 2}}) {
    SCOPED_TRACE(c.direction * 10 + c.channel);
    // The record is read as plain LONGs with the state first. The array's 32 bytes leave room for
    // the 20 that the call reports as needed.
    LONG record[8] = {};
    LONG needed = 0;
    ASSERT_EQ(m_device->GetChannelInfo(c.direction, c.channel, reinterpret_cast<CoreChannelInfo*>(record), sizeof(record), &needed), S_OK);
    EXPECT_EQ(record[0], c.state);
    EXPECT_EQ(needed, 4 + 16);
  }
  m_client->blockFrames = 64;
  CoreOpenFormat format;
  ASSERT_EQ(m_device->Open(&format), S_OK);
  EXPECT_EQ(format.blockFrames, 64);
  EXPECT_EQ(format.inputLatencyFrames, 64);
  EXPECT_EQ(format.outputLatencyFrames, 128);
  CoreChannelFormat channelFormat;
  ASSERT_EQ(m_device->GetChannelFormat(0, &channelFormat), S_OK);
  EXPECT_EQ(channelFormat.kind, 0);
  EXPECT_EQ(channelFormat.format, ASIOSTInt16LSB);
  EXPECT_EQ(m_device->GetChannelFormat(1, &channelFormat), E_INVALIDARG);
  ASSERT_EQ(m_device->Start(), S_OK);
  FakeAsioDriver* driver = m_drivers.Loaded();
  ASSERT_NE(driver, nullptr);
  const FakeAsioRecord& record = m_drivers.Record("Fake");
  ASSERT_EQ(record.lastBuffers.size(), 3u) << "input 0 and outputs 0 and 1";
  EXPECT_TRUE(record.lastBuffers[0].isInput);
  EXPECT_EQ(record.rate, 44100.0);
  // The input of half 0 holds a ramp; the client's outputs come back as 16- and 32-bit.
  auto* input = static_cast<std::int16_t*>(driver->HalfBuffer(0, 0));
  for (int i = 0; i < 64; ++i) input[i] = static_cast<std::int16_t>(i * 100);
  std::atomic<int> bad{0};
  // The padding input is counted but has a null float pointer, so a host must test the pointer
  // before reading. The raw pointer has to be the driver's own half buffer and not a copy. The
  // floats are the ramp over 32768: frame 5 holds 500 / 32768.
  m_client->inputCheck = [&](LONG count, void* const* raw, float* const* in, int frames) {
    if (count != 2 || in[1] != nullptr || raw[0] != driver->HalfBuffer(0, 0)) ++bad;
    for (int i = 0; i < frames; ++i)
      if (in[0][i] != i * 100 / 32768.0f) ++bad;
  };
  driver->RunHalf(0);
  // The check fits half 0 only, as half 1 was given no ramp and lies at another address. It also
  // holds references to locals, so it must not outlive this test.
  m_client->inputCheck = nullptr;
  driver->RunHalf(1);
  EXPECT_EQ(m_client->Blocks(), 2);
  // HalfBuffer takes the position in lastBuffers and then the half, so 1 and 2 are outputs 0 and
  // 1.
  const auto* out16 = static_cast<const std::int16_t*>(driver->HalfBuffer(1, 1));
  const auto* out32 = static_cast<const std::int32_t*>(driver->HalfBuffer(2, 1));
  // The client's pattern runs on across blocks, so the second block starts at frame 64. The 32-bit
  // channel carries the same 16-bit pattern moved to the top of the word: 100 becomes 6553600.
  for (int i = 0; i < 64; ++i) {
    ASSERT_EQ(out16[i], PatternSample(64 + i, 0)) << i;
    ASSERT_EQ(out32[i], static_cast<std::int32_t>(PatternSample(64 + i, 1)) * 65536) << i;
  }
  EXPECT_EQ(record.outputReadyCalls, 3) << "once at open to ask, then once per half";
  EXPECT_EQ(bad.load(), 0);
  ASSERT_EQ(m_device->Stop(), S_OK);
  EXPECT_EQ(m_drivers.Loaded(), nullptr) << "the driver is unloaded";
}

TEST_F(AsioMode, TheTemporaryBufferForTheRateIsAnOutputUnlessThereAreNone) {
  struct Case {
    std::vector<long> inputs, outputs;
    bool isInput;
  };
  const Case cases[] = {{{}, {ASIOSTFloat32LSB, ASIOSTFloat32LSB}, false},
                        {{ASIOSTFloat32LSB}, {}, true}};
  // The driver list is read once, so both drivers are there from the start.
  for (std::size_t n = 0; n < std::size(cases); ++n) {
    FakeAsioSetup setup;
    setup.inputTypes = cases[n].inputs;
    setup.outputTypes = cases[n].outputs;
    m_drivers.Add("Driver " + std::to_string(n), setup);
  }
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n);
    const std::string name = "Driver " + std::to_string(n++);
    // Lets go of the previous round's client, since SelectDriver connects again. In the first
    // round there is none yet, and the result is not checked.
    m_device->ReleaseClient();
    SelectDriver(name);
    CoreOpenFormat format;
    ASSERT_EQ(m_device->Open(&format), S_OK);
    const FakeAsioRecord& record = m_drivers.Record(name);
    // The created lists hold one entry for each buffer creation in order, so index 0 is the
    // temporary buffer.
    ASSERT_EQ(record.createdFrames.size(), 2u) << "the temporary buffer, then the stream's";
    EXPECT_EQ(record.createdCounts[0], 1);
    EXPECT_EQ(record.createdFirstIsInput[0], c.isInput);
    EXPECT_EQ(record.createdFrames[0], 64) << "at the preferred size";
    ASSERT_EQ(m_device->Close(), S_OK);
  }
}

TEST_F(AsioMode, DriverMessagesAreAnsweredAndPassedToTheHost) {
  m_drivers.Add("Fake", {});
  SelectDriver("Fake");
  CoreOpenFormat format;
  ASSERT_EQ(m_device->Open(&format), S_OK);
  FakeAsioDriver* driver = m_drivers.Loaded();
  ASSERT_NE(driver, nullptr);
  struct Case {
    long selector, value, answer;
    bool reachesHost;
  };
  // For kAsioSelectorSupported the value is itself a selector being asked about: 4 is supported, 9
  // is not. Questions are answered without troubling the host; only requests and change notices
  // become events. The last two rows show that selectors not handled get 0 and raise no event.
  const Case cases[] = {
      {kAsioSelectorSupported, 9, 0, false}, {kAsioSelectorSupported, 4, 1, false},
      {kAsioEngineVersion, 0, 2, false},    {kAsioResetRequest, 0, 1, true},
      {kAsioBufferSizeChange, 256, 1, true}, {kAsioResyncRequest, 0, 1, true},
      {kAsioLatenciesChanged, 0, 1, true},  {kAsioSupportsTimeInfo, 0, 1, false},
      {8, 0, 0, false},                      {42, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selector);
    // Events pile up over the whole loop, so each case is judged by how far the list grew.
    const std::size_t before = m_client->Events().size();
    EXPECT_EQ(driver->SendMessage(c.selector, c.value), c.answer);
    const auto events = m_client->Events();
    ASSERT_EQ(events.size(), before + (c.reachesHost ? 1 : 0));
    if (c.reachesHost) {
      EXPECT_EQ(events.back().kind, 0);
      EXPECT_EQ(events.back().code, c.selector);
      EXPECT_EQ(events.back().value, c.selector == kAsioBufferSizeChange ? c.value : 0);
    }
  }
  // The host's answer decides the reply to a buffer size change, but not the reply to a reset
  // request.
  m_client->messageAnswer = E_FAIL;
  EXPECT_EQ(driver->SendMessage(kAsioBufferSizeChange, 128), 0) << "the host refused";
  EXPECT_EQ(driver->SendMessage(kAsioResetRequest, 0), 1) << "a reset request is always taken";
}

TEST_F(AsioMode, InputMonitorAndControlPanelResults) {
  FakeAsioSetup setup;
  setup.inputMonitorResult = ASE_InvalidParameter;
  setup.controlPanelResult = ASE_NotPresent;
  m_drivers.Add("Fake", setup);
  SelectDriver("Fake");
  CoreInputMonitor monitor;
  // The same call gives three results here: E_FAIL before the device is open, E_UNEXPECTED once
  // open because the fake driver refuses, and E_POINTER for a null record.
  EXPECT_EQ(m_device->SetInputMonitor(&monitor), E_FAIL) << "only while open";
  EXPECT_EQ(m_device->GetDeviceParam(0, 0, nullptr, 0), E_UNEXPECTED) << "a driver without a panel";
  EXPECT_EQ(m_drivers.Record("Fake").controlPanelCalls, 1);
  EXPECT_EQ(m_device->GetDeviceParam(0, 0, nullptr, 3), E_INVALIDARG);
  CoreOpenFormat format;
  ASSERT_EQ(m_device->Open(&format), S_OK);
  EXPECT_EQ(m_device->SetInputMonitor(&monitor), E_UNEXPECTED);
  EXPECT_EQ(m_device->SetInputMonitor(nullptr), E_POINTER);
  CoreAsioCaps caps;
  EXPECT_EQ(m_device->GetDeviceCaps(0, 0, 0, 0, &caps), S_OK) << "refreshed from the loaded driver";
  ASSERT_EQ(m_device->Close(), S_OK);
}

// Each mask word covers 32 channels, with channel c at bit c % 32 of word c / 32. Forty channels
// therefore need two words, and channel 39 is bit 7 of the second, 0x80.
TEST_F(AsioMode, ActiveChannelsFollowTheMasks) {
  FakeAsioSetup setup;
  setup.outputTypes = std::vector<long>(40, ASIOSTFloat32LSB);
  m_drivers.Add("Wide", setup);
  SelectDriver("Wide");
  const DWORD outputs[2] = {0x0, 0x100};  // channel 40 does not exist; 32+8 = 40 is past 39
  CoreAsioChannelMasks masks;
  masks.outputWordCount = 1;
  masks.outputWords = outputs;
  EXPECT_EQ(m_device->GetDeviceParam(0, 1, &masks, 0), E_INVALIDARG) << "40 channels need two words";
  masks.outputWordCount = 2;
  masks.outputWords = nullptr;
  EXPECT_EQ(m_device->GetDeviceParam(0, 1, &masks, 0), E_POINTER);
  const DWORD none[2] = {0, 0};
  const DWORD noInputs[1] = {0};
  masks.outputWords = none;
  masks.inputWordCount = 1;
  masks.inputWords = noInputs;
  // Both directions are cleared at once, because a selection is refused only when it leaves no
  // channel at all.
  EXPECT_EQ(m_device->GetDeviceParam(0, 1, &masks, 0), E_INVALIDARG) << "nothing left active";
  const DWORD some[2] = {0x5, 0x80};  // channels 0, 2 and 39
  // Only the output words change here; the input mask is still all zero, which is why input 0
  // reads as present but inactive at the end.
  masks.outputWords = some;
  ASSERT_EQ(m_device->GetDeviceParam(0, 1, &masks, 0), S_OK);
  struct Case {
    LONG channel, state;
  };
  // Channels 1 and 38 sit next to chosen ones, so a mask read one bit off would show up.
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 0}, Case{39, 0}, Case{38, 1}}) {
    LONG record[8] = {};
    ASSERT_EQ(m_device->GetChannelInfo(0, c.channel, reinterpret_cast<CoreChannelInfo*>(record), sizeof(record), nullptr), S_OK);
    EXPECT_EQ(record[0], c.state) << c.channel;
  }
  LONG record[8] = {};
  EXPECT_EQ(m_device->GetChannelInfo(1, 0, reinterpret_cast<CoreChannelInfo*>(record), sizeof(record), nullptr), S_OK);
  EXPECT_EQ(record[0], 1) << "the inputs were all switched off";
}

} // namespace core::audio::testing
