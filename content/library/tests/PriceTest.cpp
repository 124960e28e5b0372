// Prices from a web service on 127.0.0.1: the display price, "$" and the USD price, other
// currencies, failures, the time-out and the offline machine.

#include "content/catalog/tests/CatalogFixture.h"
#include "content/library/CListreaderProxy.h"
#include "content/library/PackageServerRequest.h"
#include "content/web/WebClient.h"
#include "platform/transfer/tests/HttpTestServer.h"
#include "platform/sys/tests/TestFolder.h"
#include "shared/settings/Settings.h"

#include <gtest/gtest.h>

#include <chrono>

namespace library {
namespace {

namespace server = transfer::testing;

// The query string is part of the file name. Serve appends the package code, so the answer for PC1
// is a file called "index.html?action=getPackageAttribute&packagecode=PC1" under the server's
// root.
constexpr char kAnswerFile[] = "/index.html?action=getPackageAttribute&packagecode=";

// Binds the prefix to its namespace, so the cases supply only the nodes inside the package. The
// fourth case below leaves out the prefix and the binding, and its price is not found.
std::string Answer(const std::string& package) {
  return "<?xml version=\"1.0\"?><Nerb:ServerSearchResult xmlns:Nerb=\"urn:schemas-corvane:nerb\">"
         "<Nerb:Package>" + package + "</Nerb:Package></Nerb:ServerSearchResult>";
}

TEST(PriceAnswer, PriceNodesOfTheSearchResult) {
  struct Case {
    std::string answer;
    std::u16string price;
  };
  // The display price wins and is returned as it stands, currency included. Without it only a USD
  // node counts, wherever it stands, and gets a "$" in front: GBP 7.00 followed by USD 9.95 gives
  // "$9.95". Broken or empty text gives an empty price, not an error.
  const Case cases[] = {
      {Answer("<Nerb:PackageDisplayPrice>EUR 8,50</Nerb:PackageDisplayPrice>"
              "<Nerb:PackagePrice Currency=\"USD\">9.95</Nerb:PackagePrice>"),
       u"EUR 8,50"},
      {Answer("<Nerb:PackagePrice Currency=\"GBP\">7.00</Nerb:PackagePrice>"
              "<Nerb:PackagePrice Currency=\"USD\">9.95</Nerb:PackagePrice>"),
       u"$9.95"},
      {Answer("<Nerb:PackagePrice Currency=\"EUR\">9.95</Nerb:PackagePrice>"), u""},
      {"<ServerSearchResult><Package><PackageDisplayPrice>1</PackageDisplayPrice></Package>"
       "</ServerSearchResult>",
       u""},
      {"<Nerb:ServerSearchResult", u""},
      {"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    EXPECT_EQ(PackageServerRequest::ParsePriceXml(c.answer), c.price);
  }
}

// Three bytes fit the initial 4. Two more need 5, and the capacity becomes 5, not a doubled size.
// TerminatedText then needs a sixth byte for the closing zero, so asking for the text can itself
// grow the buffer.
TEST(GrowableByteBuffer, GrowsToExactlyTheSizeNeeded) {
  GrowableByteBuffer buffer(4);
  buffer.Append("abc", 3);
  EXPECT_EQ(buffer.Capacity(), 4u);
  buffer.Append("de", 2);
  EXPECT_EQ(buffer.Capacity(), 5u);
  EXPECT_EQ(buffer.TerminatedText(), "abcde");
  EXPECT_EQ(buffer.Capacity(), 6u);
  buffer.Reset();
  // Three bytes go in, but the text ends at the first zero byte, so the "y" is not seen.
  buffer.Append("x\0y", 3);
  EXPECT_EQ(buffer.TerminatedText(), "x");
}

class PriceTest : public catalog::testing::CatalogFixture {
 protected:
  PriceTest() {
    if (!server::HavePython()) {
      return;
    }
    // The online check is process-wide. A fixed answer makes the tests independent of the
    // machine's real connection, and the destructor passes an empty function so that this answer
    // does not outlive the fixture.
    web::SetInternetOnlineCheck([] { return true; });
    m_started = m_server.Start();
  }
  ~PriceTest() override { web::SetInternetOnlineCheck({}); }

  void Serve(const std::string& code, const std::string& answer) {
    server::WriteFile(m_root.Path() + kAnswerFile + code, answer);
  }
  void UseBase(const std::string& base) {
    settings::WriteSetting(kInstallationSection, kWebServiceBaseUrlValue,
                           std::wstring(base.begin(), base.end()).c_str());
  }

  // Both folders must stay above the server: members are built in order of declaration, and the
  // server's initialiser already calls their Path().
  sys::test::TestFolder m_root;
  sys::test::TestFolder m_work;
  server::HttpTestServer m_server{m_root.Path(), m_work.Path()};
  bool m_started = false;
};

// A macro, because GTEST_SKIP and ASSERT_TRUE return from the function they stand in. Inside a
// helper they would end only the helper, and the test would go on.
#define REQUIRE_SERVER()                                                   \
  if (!server::HavePython()) GTEST_SKIP() << "/usr/bin/python3 is missing"; \
  ASSERT_TRUE(m_started)

TEST_F(PriceTest, PriceOfACataloguedPackage) {
  REQUIRE_SERVER();
  auto store = Open();
  ASSERT_EQ(store->WriteNode(catalog::testing::MakeNode(
                catalog::testing::PackageXml("{P}", "PC1", "2024-01-01T00:00:00", "Priced")).Get()),
            S_OK);
  Serve("PC1", Answer("<Nerb:PackagePrice Currency=\"USD\">9.95</Nerb:PackagePrice>"));
  UseBase(m_server.Url(""));
  CListreaderProxy proxy(store);
  EXPECT_EQ(proxy.GetPackagePrice(u"{P}"), u"$9.95");
  // An unknown GUID still asks, with an empty code.
  EXPECT_EQ(proxy.GetPackagePrice(u"{unknown}"), u"");
  const auto requests = m_server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].userAgent, web::BuildUserAgent());
  EXPECT_NE(requests[0].path.find("action=getPackageAttribute&packagecode=PC1"), std::string::npos);
  // "packagecode=" is 12 characters long, so the address ends right after the equals sign and the
  // code sent was empty.
  EXPECT_EQ(requests[1].path.substr(requests[1].path.size() - 12), "packagecode=");
}

TEST_F(PriceTest, CodeIsPercentEncoded) {
  REQUIRE_SERVER();
  UseBase(m_server.Url(""));
  PackageServerRequest request;
  // Nothing is served for this code, so the price is empty; what counts is the recorded path. A
  // raw "&" would end the value and start another parameter.
  EXPECT_EQ(request.GetPackagePriceText(u"A B&x=1"), u"");
  const auto requests = m_server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_NE(requests[0].path.find("packagecode=A%20B%26x%3D1"), std::string::npos);
}

TEST_F(PriceTest, FailuresGiveTheEmptyPrice) {
  REQUIRE_SERVER();
  Serve("SLOW", Answer("<Nerb:PackageDisplayPrice>" + std::string(20000, '9') +
                       "</Nerb:PackageDisplayPrice>"));
  UseBase(m_server.Url(""));
  PackageServerRequest request(std::chrono::milliseconds(300));
  // No such answer: 404.
  EXPECT_EQ(request.GetPackagePriceText(u"MISSING"), u"");
  // The server stops half-way through the answer: the time-out ends the request.
  UseBase(m_server.Url("stall"));
  EXPECT_EQ(request.GetPackagePriceText(u"SLOW"), u"");
  // One request for each call: neither failure is tried again.
  EXPECT_EQ(m_server.Requests().size(), 2u);
}

TEST_F(PriceTest, RedirectsAreFollowedOnlyToHttpOrHttps) {
  REQUIRE_SERVER();
  Serve("PC1", Answer("<Nerb:PackageDisplayPrice>1.00</Nerb:PackageDisplayPrice>"));
  PackageServerRequest request;
  UseBase(m_server.Url("redirect/" + m_server.Url("")));
  EXPECT_EQ(request.GetPackagePriceText(u"PC1"), u"1.00");
  ASSERT_EQ(m_server.Requests().size(), 2u) << "the redirect and the answer";
  // A redirect to another scheme is refused: nothing more is asked, the price stays empty.
  UseBase(m_server.Url("redirect/ftp://127.0.0.1"));
  EXPECT_EQ(request.GetPackagePriceText(u"PC1"), u"");
  EXPECT_EQ(m_server.Requests().size(), 3u);
}

TEST_F(PriceTest, NoRequestOfflineOrWithoutABaseAddress) {
  REQUIRE_SERVER();
  Serve("PC1", Answer("<Nerb:PackageDisplayPrice>1.00</Nerb:PackageDisplayPrice>"));
  PackageServerRequest request;
  EXPECT_EQ(request.GetPackagePriceText(u"PC1"), u"");
  UseBase(m_server.Url(""));
  web::SetInternetOnlineCheck([] { return false; });
  EXPECT_EQ(request.GetPackagePriceText(u"PC1"), u"");
  EXPECT_TRUE(m_server.Requests().empty());
  web::SetInternetOnlineCheck([] { return true; });
  // The same request object now succeeds, so the address and the online state are read at each
  // call and earlier failures are not remembered.
  EXPECT_EQ(request.GetPackagePriceText(u"PC1"), u"1.00");
}

} // namespace
} // namespace library
