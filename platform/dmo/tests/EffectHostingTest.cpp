// The media buffer that hosts hand to effects, and effect creation through a factory.
#include "platform/dmo/CMediaBuffer.h"
#include "platform/dmo/EffectCreation.h"
#include "platform/dmo/EffectFactory.h"

#include "platform/com/ClassFactory.h"
#include "platform/com/ComRuntime.h"

#include <gtest/gtest.h>

namespace {

// Walks one buffer through both ways of getting memory: Allocate, which reports the full 64 bytes
// as used, and Attach, which starts at 0.
TEST(CMediaBuffer, LengthStaysWithinTheMaximum) {
  auto buffer = com::MakeObject<dmo::CMediaBuffer>();
  BYTE* data = nullptr;
  ASSERT_EQ(buffer->Allocate(64, &data), S_OK);
  ASSERT_NE(data, nullptr);
  DWORD length = 0;
  // Either output of GetBufferAndLength may be null, as here and in the attached case below; only
  // both null together is E_POINTER.
  EXPECT_EQ(buffer->GetBufferAndLength(nullptr, &length), S_OK);
  EXPECT_EQ(length, 64u) << "an allocated buffer is full";
  // 65 is one byte past the allocated maximum of 64, the smallest length that has to be refused.
  EXPECT_EQ(buffer->SetLength(65), E_INVALIDARG);
  buffer->GetBufferAndLength(nullptr, &length);
  EXPECT_EQ(length, 64u) << "a refused length leaves the length unchanged";
  EXPECT_EQ(buffer->GetBufferAndLength(nullptr, nullptr), E_POINTER);
  EXPECT_EQ(buffer->GetMaxLength(nullptr), E_POINTER);

  BYTE outside[16] = {};
  // The same object changes from its own allocation to outside memory, so the checks below also
  // show that the earlier pointer and the length of 64 are gone.
  buffer->Attach(outside, sizeof outside);
  BYTE* seen = nullptr;
  EXPECT_EQ(buffer->GetBufferAndLength(&seen, nullptr), S_OK);
  EXPECT_EQ(seen, outside);
  buffer->GetBufferAndLength(nullptr, &length);
  EXPECT_EQ(length, 0u) << "an attached buffer starts empty";
}

// The expected answers follow three cases. A nonzero second word gives 0; otherwise the answer is
// the complement of the first word, so 5 gives 0xFFFFFFFA. The exception is 0xFFFFFFFF, whose
// complement would be 0, the same as the first case, and which gives 1 instead.
TEST(EffectCreation, FactoryAnswerFollowsTheCapabilityWords) {
  struct Case {
    DWORD first, second, answer;
  } cases[] = {{5, 1, 0}, {0xFFFFFFFFu, 0, 1}, {5, 0, ~DWORD{5}}, {0, 0, 0xFFFFFFFFu}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << "," << c.second);
    EXPECT_EQ(dmo::FactoryAnswer(c.first, c.second), c.answer);
  }
}

constexpr CLSID kFactoryEffect = com::GuidLiteral("{7A6C3B10-52D4-4E61-9C0B-3F4A2D1E8B01}");

// Global because CreateEffect makes the effect from its CLSID, which leaves the test no way to
// configure the object beforehand. The values outlive each effect, so a test that sets
// failNegotiation has to clear it again.
struct FactoryLog {
  DWORD answer = 0;
  bool failNegotiation = false;
} g_log;

// A factory that is also its effect (as the system's effect classes are).
class FactoryEffect final : public com::ComObject<IEffectFactory, IMediaObject> {
 public:
  // Operation 0 hands out the words 7 and 0; another operation takes the caller's reply and
  // records its first word. The failure flag is tested first, so it stops either step.
  HRESULT Negotiate(DWORD operation, DWORD* words) override {
    if (g_log.failNegotiation) return E_FAIL;
    if (operation == 0) {
      words[0] = 7;
      words[1] = 0;
    } else {
      g_log.answer = words[0];
    }
    return S_OK;
  }
  // The streaming methods are stubs: these tests create the effect but pass no data through it.
  HRESULT GetStreamCount(DWORD*, DWORD*) override { return E_NOTIMPL; }
  HRESULT SetInputType(DWORD, const DMO_MEDIA_TYPE*, DWORD) override { return E_NOTIMPL; }
  HRESULT SetOutputType(DWORD, const DMO_MEDIA_TYPE*, DWORD) override { return E_NOTIMPL; }
  HRESULT GetInputCurrentType(DWORD, DMO_MEDIA_TYPE*) override { return E_NOTIMPL; }
  HRESULT GetOutputCurrentType(DWORD, DMO_MEDIA_TYPE*) override { return E_NOTIMPL; }
  HRESULT GetInputSizeInfo(DWORD, DWORD*, DWORD*, DWORD*) override { return E_NOTIMPL; }
  HRESULT GetOutputSizeInfo(DWORD, DWORD*, DWORD*) override { return E_NOTIMPL; }
  HRESULT Flush() override { return S_OK; }
  HRESULT Discontinuity(DWORD) override { return S_OK; }
  HRESULT AllocateStreamingResources() override { return S_OK; }
  HRESULT FreeStreamingResources() override { return S_OK; }
  HRESULT ProcessInput(DWORD, IMediaBuffer*, DWORD, REFERENCE_TIME, REFERENCE_TIME) override {
    return E_NOTIMPL;
  }
  HRESULT ProcessOutput(DWORD, DWORD, DMO_OUTPUT_DATA_BUFFER*, DWORD*) override {
    return E_NOTIMPL;
  }
};

TEST(EffectCreation, NegotiatesThroughTheFactoryAndFailsWithIt) {
  DWORD cookie = 0;
  // The factory pointer is a temporary that goes away with this statement, so the registration has
  // to keep the factory alive until the cookie is revoked.
  ASSERT_EQ(CoRegisterClassObject(kFactoryEffect, com::MakeClassFactory<FactoryEffect>().Get(),
                                  CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie),
            S_OK);
  com::ComPtr<IMediaObject> effect;
  bool usedFactory = false;
  EXPECT_EQ(dmo::CreateEffect(kFactoryEffect, true, effect, &usedFactory), S_OK);
  EXPECT_TRUE(usedFactory);
  EXPECT_TRUE(effect);
  // The words 7 and 0 fall under the complement rule, so the reply is 0xFFFFFFF8. It arrives only
  // if both Negotiate steps ran.
  EXPECT_EQ(g_log.answer, ~DWORD{7});

  g_log.failNegotiation = true;
  // The effect pointer still holds the object from the first call, so finding it empty afterwards
  // shows that a failure clears the output.
  EXPECT_EQ(dmo::CreateEffect(kFactoryEffect, true, effect, &usedFactory), E_FAIL);
  EXPECT_FALSE(effect) << "a failed negotiation gives no effect";
  // failNegotiation is still set, so success here shows that the direct path does not depend on
  // Negotiate.
  EXPECT_EQ(dmo::CreateEffect(kFactoryEffect, false, effect, &usedFactory), S_OK);
  EXPECT_FALSE(usedFactory) << "without the factory the class is created directly";
  g_log.failNegotiation = false;
  CoRevokeClassObject(cookie);

  // With the class revoked, the lookup error itself is expected back from CreateEffect.
  EXPECT_EQ(dmo::CreateEffect(kFactoryEffect, true, effect, &usedFactory), REGDB_E_CLASSNOTREG);
  EXPECT_FALSE(usedFactory);
}

} // namespace
