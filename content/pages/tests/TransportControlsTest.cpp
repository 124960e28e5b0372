// The transport page's registration with the host: the last transport control and the last
// option wrapper in page order, each registered by name, the old ones removed before the new
// ones come, and nothing asked again while the page's controls stay.
#include "content/pages/tabs/CTabHtmlView.h"
#include "content/pages/tabs/CTabManager.h"
#include "content/pages/tabs/CTabbedWindow.h"
#include "content/pages/tabs/TransportControls.h"
#include "content/pages/tests/RecordingTabHost.h"
#include "controls/host/PageControlInterfaces.h"
#include "platform/com/ComObject.h"

#include <gtest/gtest.h>

#include <map>

namespace pages {
namespace {

/// The interface the option wrapper on a transport page answers.
struct IOptionWrapper : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{F83A1629-0113-4EA3-9C1B-EACE8652B2A1}");

 protected:
  ~IOptionWrapper() = default;
};

class TransportControl final : public com::ComObject<ITransport> {
 public:
  HRESULT Connect(INerbSink*) override { return S_OK; }
};

class OptionWrapper final : public com::ComObject<IOptionWrapper> {};

TEST(TransportControls, TheLastOfEachKindIsRegisteredAndTheOldLeaveBeforeTheNewCome) {
  testing::RecordingTabHost host;
  CTabManager manager(nullptr, host, "");
  CTabbedWindow tab(manager, HtmlTabEntry{"Player", "", "", kPlayerTab, 39, 0}, true);
  const auto make = [&](IUnknown* object, const char* name) {
    host.names[object] = name;
    return object;
  };
  com::ComPtr<TransportControl> first = com::MakeObject<TransportControl>();
  com::ComPtr<TransportControl> second = com::MakeObject<TransportControl>();
  com::ComPtr<TransportControl> next = com::MakeObject<TransportControl>();
  com::ComPtr<OptionWrapper> wrapper = com::MakeObject<OptionWrapper>();
  IUnknown* a = make(static_cast<ITransport*>(first.Get()), "a");
  IUnknown* b = make(static_cast<ITransport*>(second.Get()), "b");
  IUnknown* c = make(static_cast<ITransport*>(next.Get()), "c");
  IUnknown* w = make(static_cast<IOptionWrapper*>(wrapper.Get()), "w");
  const struct {
    std::vector<IUnknown*> controls;
    std::vector<std::string> calls;
  } steps[] = {
      {{a, w, b}, {"register Transport  b", "register VrimWrapper {F4A32D01-0208-4A94-8078-8F8A590AB1DD} w"}},
      {{a, w, b}, {}},
      {{c}, {"remove b", "remove w", "register Transport  c"}},
      {{}, {"remove c"}},
  };
  {
    TransportControls registered(tab);
    for (const auto& step : steps) {
      host.calls.clear();
      registered.Update(step.controls);
      EXPECT_EQ(host.calls, step.calls) << step.controls.size();
    }
    registered.Update({a});
    host.calls.clear();
  }
  EXPECT_EQ(host.calls, std::vector<std::string>{"remove a"}) << "the registration goes with the page";
}

} // namespace
} // namespace pages
