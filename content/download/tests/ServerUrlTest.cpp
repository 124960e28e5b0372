// URL templates filled with request and installation values: placeholder counting, "NULL"
// for unset values, percent-encoding of values only, and the failures of each value kind.

#include "content/download/CServerUrl.h"
#include "content/download/UrlEncoding.h"
#include "content/download/tests/DownloadErrorCode.h"
#include "content/download/tests/FakePackageStore.h"
#include "content/download/tests/StubDownloadData.h"
#include "content/store/IPackageStore.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/ComObject.h"
#include "platform/com/ComRuntime.h"
#include "platform/registry/Registry.h"
#include "platform/registry/WinReg.h"
#include "platform/registry/tests/TestHome.h"
#include "platform/sys/tests/TestFolder.h"

#include <gtest/gtest.h>

#include <functional>

namespace download {
namespace {

using testing::CodeOf;
using testing::FakePackageStore;
using testing::g_customer;
using testing::g_guidCalls;
using testing::g_installation;

/// A data sink that answers GetServerURL with the test's template (null: no string).
class TemplateSink : public download::testing::StubDownloadData {
 public:
  // Returned beside the template whatever its value, so a case can pair a failure with a usable
  // string.
  HRESULT result = S_OK;
  const wchar_t* urlTemplate = L"http://h/x?a=%s";
  std::wstring askedCode;
  HRESULT GetServerURL(const wchar_t* code, BSTR* out) override {
    // Noted before the answer, so failing cases can check the requested code too.
    askedCode = code;
    *out = urlTemplate ? SysAllocString(urlTemplate) : nullptr;
    return result;
  }
};

// Registers a fake package store under the real store's class id, so that a CServerUrl that
// creates the store gets the fake and its GUIDs come from the g_ variables.
class ServerUrlTest : public ::testing::Test {
 protected:
  ServerUrlTest() {
    com::ComPtr<IClassFactory> factory = com::MakeClassFactory<FakePackageStore>();
    EXPECT_EQ(CoRegisterClassObject(store::kClsidSecurityOb, factory.Get(), CLSCTX_INPROC_SERVER,
                                    REGCLS_MULTIPLEUSE, &m_cookie),
              S_OK);
    // These globals outlive a test, so each test starts by resetting them. The customer GUID is
    // the text "NULL" here, not a missing value.
    g_installation = L"{11111111-2222-3333-4444-555555555555}";
    g_customer = L"NULL";
    g_guidCalls = 0;
  }
  // The cookie is 0 when a test has already revoked the class itself.
  ~ServerUrlTest() override { CoRevokeClassObject(m_cookie); }

  // Members are built before the constructor body and destroyed after the destructor body, so the
  // test home is there for as long as the fake store is registered.
  registry::testing::TestHome m_home;
  // Fixes the language that URL_VALUE_SYSTEM_LANGUAGE reports; US English is 0x0409.
  sys::test::ScopedEnv m_all{"LC_ALL", std::string("en_US.UTF-8")};
  DWORD m_cookie = 0;
};

TEST(UrlEncoding, KeepsUnreservedAndEncodesEveryOtherByte) {
  EXPECT_EQ(PercentEncode("Az09-._~"), "Az09-._~");
  EXPECT_EQ(PercentEncode("a b&c=d/e?f#g%h"), "a%20b%26c%3Dd%2Fe%3Ff%23g%25h");
  // The last character is two UTF-8 bytes, and each byte gets its own escape.
  EXPECT_EQ(PercentEncode("{G}+\xC3\xA9"), "%7BG%7D%2B%C3%A9");
  // The length is given because a plain C string would end at the zero byte.
  EXPECT_EQ(PercentEncode(std::string_view("\0\n", 2)), "%00%0A");
}

TEST_F(ServerUrlTest, TemplatesCountPlaceholdersAndFillUnsetOnesWithNull) {
  struct Case {
    const char* urlTemplate;
    std::size_t count;
    // A list shorter than the count also leaves the rest unset: {"one"} for two placeholders gives
    // y=NULL.
    std::vector<const char*> values;  // set in order; null leaves that one unset
    const char* url;
  } cases[] = {
      {"http://h/a?x=%s&y=%s", 2, {"one"}, "http://h/a?x=one&y=NULL"},
      {"http://h/plain", 0, {}, "http://h/plain"},
      {"%s%s", 2, {"a", "b"}, "ab"},
      {"http://h/%%s", 1, {"v"}, "http://h/%v"},       // the second percent starts it
      {"%s%%d%s", 2, {nullptr, "x"}, "NULL%%dx"},        // other percent text stays as it is
      {"http://h/%s", 1, {"a b/../c?d"}, "http://h/a%20b%2F..%2Fc%3Fd"},
      {"http://h/%S%ss", 1, {"q"}, "http://h/%Sqs"},
      {"", 0, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.urlTemplate);
    // No data sink is needed, as the template is set directly and not fetched.
    CServerUrl url(nullptr);
    url.SetTemplate(c.urlTemplate);
    // Asserted, since the indices used below rely on this count.
    ASSERT_EQ(url.PlaceholderCount(), c.count);
    for (std::size_t i = 0; i < c.values.size(); ++i) {
      // A null is skipped but still uses up its index, so {nullptr, "x"} sets placeholder 1 and
      // leaves 0 unset.
      if (c.values[i]) url.SetPlaceholder(i, std::string_view(c.values[i]));
    }
    url.BuildUrl();
    EXPECT_EQ(url.Url(), c.url);
  }
}

TEST_F(ServerUrlTest, SettingATemplateAgainDropsTheOldValues) {
  CServerUrl url(nullptr);
  url.SetTemplate("a=%s");
  // A wide value is turned into UTF-8 before encoding, so U+00E9 becomes %C3%A9.
  url.SetPlaceholder(0, std::wstring_view(L"caf\u00E9"));
  url.BuildUrl();
  EXPECT_EQ(url.Url(), "a=caf%C3%A9");
  url.SetTemplate("b=%s");
  // A new template also empties the URL built before; it stays empty until BuildUrl runs again.
  EXPECT_EQ(url.Url(), "");
  url.BuildUrl();
  EXPECT_EQ(url.Url(), "b=NULL");
}

TEST_F(ServerUrlTest, InstallationValueKinds) {
  ASSERT_EQ(registry::WriteString(HKEY_LOCAL_MACHINE, kBrowserVersionKey, kBrowserVersionValue,
                                  "6.5.3"),
            ERROR_SUCCESS);
  CServerUrl url(nullptr);
  // The bars are template text and stay as they are, while the braces of a GUID belong to a value
  // and are encoded.
  url.SetTemplate("%s|%s|%s|%s|%s|%s");
  url.SetUrlPlaceholder(0, URL_VALUE_NULL);
  url.SetUrlPlaceholder(1, URL_VALUE_INSTALLATION_GUID);
  url.SetUrlPlaceholder(2, URL_VALUE_CUSTOMER_GUID);
  url.SetUrlPlaceholder(3, URL_VALUE_BROWSER_VERSION);
  url.SetUrlPlaceholder(4, URL_VALUE_SYSTEM_LANGUAGE);
  url.SetUrlPlaceholder(5, static_cast<URL_VALUE_KIND>(9));  // unknown: stays unset
  url.BuildUrl();
  // The three NULLs differ in origin: the null kind, the store's own customer text "NULL", and the
  // placeholder that the unknown kind left unset.
  EXPECT_EQ(url.Url(), "NULL|%7B11111111-2222-3333-4444-555555555555%7D|NULL|6.5.3|0x0409|NULL");
  EXPECT_EQ(g_guidCalls, 1);  // the store is asked once for both GUIDs
}

// One fetch brings both GUIDs, so an empty customer GUID also fails a request for the installation
// GUID, but not one for the language.
TEST_F(ServerUrlTest, ValueKindFailures) {
  struct Case {
    const char* what;
    // Runs after the loop has set valid GUIDs, so a case changes only what it is about.
    std::function<void()> arrange;
    URL_VALUE_KIND kind;
    HRESULT code;
  } cases[] = {
      {"an empty customer GUID", [] { g_customer = L""; }, URL_VALUE_CUSTOMER_GUID, E_UNEXPECTED},
      {"an empty GUID fails the other GUID too", [] { g_customer = L""; },
       URL_VALUE_INSTALLATION_GUID, E_UNEXPECTED},
      {"GetGuids fails", [] { g_installation = nullptr; }, URL_VALUE_INSTALLATION_GUID, E_FAIL},
      {"an empty GUID does not touch the language", [] { g_customer = L""; },
       URL_VALUE_SYSTEM_LANGUAGE, S_OK},
      {"no browser version", [] {}, URL_VALUE_BROWSER_VERSION, E_FAIL},
      {"a browser version of 64 characters",
       [] {
         // With the 63-character case below, this pins the limit: 63 characters pass and 64 fail.
         registry::WriteString(HKEY_LOCAL_MACHINE, kBrowserVersionKey, kBrowserVersionValue,
                               std::string(64, '9'));
       },
       URL_VALUE_BROWSER_VERSION, E_FAIL},
      {"a browser version of 63 characters",
       [] {
         registry::WriteString(HKEY_LOCAL_MACHINE, kBrowserVersionKey, kBrowserVersionValue,
                               std::string(63, '9'));
       },
       URL_VALUE_BROWSER_VERSION, S_OK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A home for each case, so a browser version written by one is not found by another.
    registry::testing::TestHome home;
    g_installation = L"{I}";
    g_customer = L"{C}";
    c.arrange();
    // A new object each time, because a CServerUrl keeps the GUIDs from its first request to the
    // store.
    CServerUrl url(nullptr);
    url.SetTemplate("%s");
    EXPECT_EQ(CodeOf([&] { url.SetUrlPlaceholder(0, c.kind); }), c.code);
  }
}

TEST_F(ServerUrlTest, PackageStoreThatCannotBeMadeIsUnexpected) {
  // With the class revoked, creating the store fails when the GUID is asked for.
  CoRevokeClassObject(m_cookie);
  // Keeps the fixture's destructor from revoking the same cookie again.
  m_cookie = 0;
  CServerUrl url(nullptr);
  url.SetTemplate("%s");
  EXPECT_EQ(CodeOf([&] { url.SetUrlPlaceholder(0, URL_VALUE_CUSTOMER_GUID); }), E_UNEXPECTED);
}

TEST_F(ServerUrlTest, TemplatesComeFromTheDataSink) {
  struct Case {
    const char* what;
    // The sink's own code is not passed on: E_ACCESSDENIED comes out as E_FAIL, even with a good
    // template beside it.
    HRESULT result;
    const wchar_t* urlTemplate;
    HRESULT code;
  } cases[] = {
      {"a template", S_OK, L"http://h/p?c=%s", S_OK},
      {"an empty template", S_OK, L"", E_FAIL},
      {"no template", S_OK, nullptr, E_FAIL},
      {"a failing sink", E_ACCESSDENIED, L"http://h/p?c=%s", E_FAIL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Declared before the CServerUrl, which is given a bare pointer, so the sink is destroyed
    // after it.
    com::ComPtr<TemplateSink> sink = com::MakeObject<TemplateSink>();
    sink->result = c.result;
    sink->urlTemplate = c.urlTemplate;
    CServerUrl url(sink.Get());
    EXPECT_EQ(CodeOf([&] { url.FetchServerUrl("PackageDownload"); }), c.code);
    // Holds for the failing cases too: the sink is asked each time, and the narrow code reaches it
    // as wide text.
    EXPECT_EQ(sink->askedCode, L"PackageDownload");
    if (c.code == S_OK) {
      EXPECT_EQ(url.PlaceholderCount(), 1u);
    }
  }
}

} // namespace
} // namespace download
