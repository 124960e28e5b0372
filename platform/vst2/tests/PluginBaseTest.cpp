#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/vst2/PluginBase.h"

namespace {

int g_wantMidi = 0;
bool g_closed = false;

intptr_t Host(vst2::AEffect*, int32_t opcode, int32_t, intptr_t value, void*, float) {
  if (opcode == vst2::audioMasterVersion) return 2400;
  if (opcode == vst2::audioMasterWantMidi) g_wantMidi = static_cast<int>(value);
  return 0;
}

class Probe : public vst2::PluginBase {
 public:
  explicit Probe(vst2::HostCallback host) : PluginBase(host, 1, 0) {
    isSynth(true);
    setUniqueID(0x1234);
  }
  ~Probe() override { g_closed = true; }
  void resume() override { wantEvents(1); }
  int32_t canDo(const char* text) override { return std::string(text) == "x" ? 1 : -1; }
  void processReplacing(float**, float** out, int32_t n) override { out[0][0] = float(n); }
  // The sign carries the preset flag: index 1 with value 5 must give 5, index 0 with value 33 must
  // give -33.
  int32_t setChunk(void*, int32_t size, bool preset) override { return preset ? size : -size; }
  intptr_t Version() { return hostVersion(); }
};

TEST(PluginBase, DispatcherRoutesOpcodes) {
  // Not deleted here, because effClose deletes the object; the record is part of it, so both
  // pointers dangle after that call.
  auto* probe = new Probe(Host);
  vst2::AEffect* e = probe->GetAeffect();
  EXPECT_EQ(e->magic, vst2::kEffectMagic);
  EXPECT_EQ(e->uniqueID, 0x1234);
  EXPECT_NE(e->flags & vst2::effflag::kIsSynth, 0);
  EXPECT_EQ(probe->Version(), 2400);
  EXPECT_EQ(e->dispatcher(e, vst2::effGetPlugCategory, 0, 0, nullptr, 0), vst2::kPlugCategSynth);
  char x[] = "x";
  char y[] = "y";
  EXPECT_EQ(e->dispatcher(e, vst2::effCanDo, 0, 0, x, 0), 1);
  EXPECT_EQ(e->dispatcher(e, vst2::effCanDo, 0, 0, y, 0), -1);
  EXPECT_EQ(e->dispatcher(e, vst2::effSetChunk, 1, 5, nullptr, 0), 5);
  EXPECT_EQ(e->dispatcher(e, vst2::effSetChunk, 0, 33, nullptr, 0), -33);
  // Value 1 must reach resume(), whose wantEvents(1) calls back into Host and sets g_wantMidi.
  e->dispatcher(e, vst2::effMainsChanged, 0, 1, nullptr, 0);
  EXPECT_EQ(g_wantMidi, 1);
  // Opcodes the base does not know answer 0.
  EXPECT_EQ(e->dispatcher(e, 99, 0, 0, nullptr, 0), 0);
  float left[1] = {0}, right[1] = {0};
  float* outs[2] = {left, right};
  e->processReplacing(e, nullptr, outs, 7);
  EXPECT_EQ(left[0], 7.0f);
  g_closed = false;
  e->dispatcher(e, vst2::effClose, 0, 0, nullptr, 0);
  EXPECT_TRUE(g_closed);
}

TEST(PluginBase, ForeignRecordIsIgnored) {
  vst2::AEffect foreign{};
  EXPECT_EQ(vst2::PluginBase::FromEffect(&foreign), nullptr);
  EXPECT_EQ(vst2::PluginBase::FromEffect(nullptr), nullptr);
}

}  // namespace
