// The least page host: each control connected once to the player and the sink by the
// interfaces it answers, disconnected on removal and at the end, and the sink's record.
#include "controls/host/PageControlConnector.h"

#include "platform/com/ComObject.h"
#include "player/PlayerInterfaces.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pagehost {
namespace {

/// The calls a fake control received, in order.
using CallLog = std::vector<std::string>;

/// A player client that is also a transport control; its MPConnect can fail.
class FakeTransportControl final : public com::ComObject<IMPInitialise, ITransport> {
 public:
  explicit FakeTransportControl(CallLog& log, HRESULT connectResult = S_OK) : m_log(log), m_connectResult(connectResult) {}
  // Logs mode, context and flags in that order, with 0 for a null `flags`, and adds " no player"
  // when the player is null.
  HRESULT MPConnect(IUnknown* player, IMPAsyncOutput*, _MPINITIALISE_MODE mode, DWORD context, DWORD* flags) override {
    m_log.push_back("MPConnect " + std::to_string(mode) + " " + std::to_string(context) + " " +
                    std::to_string(flags ? *flags : 0) + (player ? "" : " no player"));
    return m_connectResult;
  }
  HRESULT MPDisconnect() override {
    m_log.push_back("MPDisconnect");
    return S_OK;
  }
  HRESULT Connect(INerbSink* sink) override {
    m_log.push_back(sink ? "Connect sink" : "Connect null");
    return S_OK;
  }

 private:
  // A reference to the test's log, which must outlive the control. The tests declare their logs
  // before the controls, so the logs are destroyed after them.
  CallLog& m_log;
  HRESULT m_connectResult;
};

// Answers no IMPInitialise, so a player connection has nothing to call here and the log can only
// show the sink and the time scale.
class FakeVideoControl final : public com::ComObject<IVideoTransport> {
 public:
  explicit FakeVideoControl(CallLog& log) : m_log(log) {}
  HRESULT Connect(INerbSink* sink) override {
    m_log.push_back(sink ? "Connect sink" : "Connect null");
    return S_OK;
  }
  HRESULT SetTimeScale(float scale) override {
    m_log.push_back("SetTimeScale " + std::to_string(scale));
    return S_OK;
  }

 private:
  CallLog& m_log;
};

class FakeButtonControl final : public com::ComObject<IButtonTransport> {
 public:
  HRESULT Connect(INerbSink* sink) override {
    m_sink = sink;
    return S_OK;
  }
  // Held without a reference, and public so that the test can compare it with the connector's sink
  // and call it as a control would.
  INerbSink* m_sink = nullptr;
};

// Serves only as a player that is not null; no test needs an answer from its ports.
class FakePlayerObject final : public com::ComObject<IMPPorts> {
 public:
  HRESULT MPGetPorts(BOOL, MPPORTLIST*) override { return E_NOTIMPL; }
  HRESULT MPGetPortInfo(DWORD*, GUID*, LPOLESTR*) override { return E_NOTIMPL; }
  HRESULT MPRemovePort(DWORD) override { return E_NOTIMPL; }
  HRESULT MPReserved(DWORD) override { return E_NOTIMPL; }
};

TEST(PageControlConnector, ConnectsEachControlOnceByTheInterfacesItAnswers) {
  com::ComPtr<FakePlayerObject> player = com::MakeObject<FakePlayerObject>();
  CallLog transportLog, videoLog;
  com::ComPtr<FakeTransportControl> transport = com::MakeObject<FakeTransportControl>(transportLog);
  com::ComPtr<FakeVideoControl> video = com::MakeObject<FakeVideoControl>(videoLog);
  {
    // The inner block ends the connector while controls and logs live on, so the last expectation
    // can see what its destruction calls: the sink is taken away first, then the player is
    // disconnected.
    PageControlConnector connector(player.Get());
    EXPECT_EQ(connector.Connect(static_cast<ITransport*>(transport.Get())), S_OK);
    // The same object through its other interface. S_FALSE reports it as already connected, and
    // the log below shows that no call was repeated.
    EXPECT_EQ(connector.Connect(static_cast<IMPInitialise*>(transport.Get())), S_FALSE);
    EXPECT_EQ(connector.Connect(video.Get()), S_OK);
    // Mode 1, context 0 and flags 119, as FakeTransportControl writes them.
    EXPECT_EQ(transportLog, (CallLog{"MPConnect 1 0 119", "Connect sink"}));
    // std::to_string prints a float with six decimals, hence 1.000000.
    EXPECT_EQ(videoLog, (CallLog{"Connect sink", "SetTimeScale 1.000000"}));
    connector.Disconnect(video.Get());
    // Disconnecting a control that is already gone adds nothing: the log below holds a single
    // "Connect null".
    connector.Disconnect(video.Get());
    EXPECT_EQ(videoLog, (CallLog{"Connect sink", "SetTimeScale 1.000000", "Connect null"}));
  }
  // The connector's end disconnects what is still connected.
  EXPECT_EQ(transportLog, (CallLog{"MPConnect 1 0 119", "Connect sink", "Connect null", "MPDisconnect"}));
}

// The two connections are independent: a control that refuses the player, or is offered none,
// still gets the sink and loses it at the end.
TEST(PageControlConnector, AFailedPlayerConnectionIsNotUndoneAndNoPlayerMeansNoConnection) {
  com::ComPtr<FakePlayerObject> player = com::MakeObject<FakePlayerObject>();
  CallLog refusedLog, lonelyLog;
  com::ComPtr<FakeTransportControl> refused = com::MakeObject<FakeTransportControl>(refusedLog, E_FAIL);
  com::ComPtr<FakeTransportControl> lonely = com::MakeObject<FakeTransportControl>(lonelyLog);
  {
    PageControlConnector withPlayer(player.Get());
    withPlayer.Connect(static_cast<ITransport*>(refused.Get()));
    PageControlConnector withoutPlayer(nullptr);
    withoutPlayer.Connect(static_cast<ITransport*>(lonely.Get()));
  }
  // No "MPDisconnect" follows, because the MPConnect answered E_FAIL.
  EXPECT_EQ(refusedLog, (CallLog{"MPConnect 1 0 119", "Connect sink", "Connect null"}));
  // Without a player MPConnect is not even tried, though the control answers IMPInitialise.
  EXPECT_EQ(lonelyLog, (CallLog{"Connect sink", "Connect null"}));
}

TEST(PageControlConnector, TheSinkRecordsEverySelectWithItsSender) {
  com::ComPtr<FakeButtonControl> button = com::MakeObject<FakeButtonControl>();
  PageControlConnector connector(nullptr);
  ASSERT_EQ(connector.Connect(button.Get()), S_OK);
  ASSERT_EQ(button->m_sink, connector.Sink());
  // The test plays the control's part here, passing the button as the sender.
  EXPECT_EQ(button->m_sink->Select(button.Get()), S_OK);
  ASSERT_EQ(connector.Selections().size(), 1u);
  // Both sides are compared as IUnknown pointers, the type in which the sender is recorded.
  EXPECT_EQ(connector.Selections()[0].Get(), static_cast<IUnknown*>(button.Get()));
  // A null control is refused with an error rather than ignored.
  EXPECT_EQ(connector.Connect(nullptr), E_POINTER);
}

} // namespace
} // namespace pagehost
