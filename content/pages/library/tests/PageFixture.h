#pragma once
// What the tests of real pages share: an isolated settings home, the resource library with
// its built-in pages, the package library of the test, both as the classes the code creates,
// and the content protocol serving the built-in pages.

#include "content/pathwarden/IHtmlDocument.h"
#include "content/pathwarden/ProtocolModule.h"
#include "content/pathwardenview/tests/EventLoopWait.h"
#include "content/pages/library/tests/FakeLibraryContent.h"
#include "content/pages/library/tests/ScopedClassObject.h"
#include "content/resources/IAssetshelf.h"
#include "content/resources/Resources.h"
#include "platform/registry/tests/TestHome.h"
#include "content/web/WebClient.h"

#include <gtest/gtest.h>

#include <string>

namespace pages::testing {

class PageFixture : public ::testing::Test {
 protected:
  PageFixture() {
    // The thumbnail probe must not reach out of the test.
    web::SetInternetOnlineCheck([] { return false; });
    pathwarden::ProtocolModuleInit({nullptr, nullptr, nullptr, m_resources.Get(), library.Get()});
  }
  ~PageFixture() override {
    pathwarden::ProtocolModuleTerm();
    web::SetInternetOnlineCheck(nullptr);
  }

  /// The text of `script`'s value in `document`; "<no answer>" when the page gives none.
  static std::string Run(IHtmlDocument& document, const std::string& script) {
    navigation::OwnedBstr answer;
    if (FAILED(document.RunScript(navigation::OwnedBstr(script).Get(), answer.Out()))) return "<no answer>";
    return answer.Text();
  }
  /// Waits until `script` gives "true" in `document`.
  static bool WaitFor(IHtmlDocument& document, const std::string& script) {
    return pathwardenview::testing::WaitUntil([&] { return Run(document, script) == "true"; });
  }

  registry::testing::TestHome m_home;
  com::ComPtr<resources::Resources> m_resources = com::MakeObject<resources::Resources>();
  com::ComPtr<FakeContentLibrary> library = com::MakeObject<FakeContentLibrary>();
  ScopedClassObject m_resourceClass{resources::kClsidResources, static_cast<IAssetshelf*>(m_resources.Get())};
  ScopedClassObject m_libraryClass{kCrateshelfClassId, static_cast<ICrateshelfAccess*>(library.Get())};
};

} // namespace pages::testing
