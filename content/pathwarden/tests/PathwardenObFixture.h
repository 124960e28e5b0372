#pragma once
// A navigation manager object over a one-package bookkeeping, with a recording event sink, a
// fake view made through its view factory and a package library that can be made unavailable.

#include "content/navigation/BstrText.h"
#include "content/pathwarden/CPathwardenOb.h"
#include "content/navigation/tests/FakeLibrary.h"
#include "content/pathwarden/tests/PagedPackageFixture.h"
#include "content/pathwarden/tests/RecordingEventSink.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace pathwarden::testing {

using Log = std::vector<std::string>;

/// A package library that answers IsPD, logs installed packages and counts the Cleanup calls
/// of every instance.
class CountingLibrary final : public navigation::testing::FakeLibrary {
 public:
  CountingLibrary(int& cleanups, Log& log) : m_cleanups(cleanups), m_log(log) {}
  HRESULT NotifyPackageInstalled(BSTR guid) override {
    m_log.push_back("installed '" + navigation::BstrText(guid) + "'");
    return S_OK;
  }
  HRESULT Cleanup() override {
    ++m_cleanups;
    return S_OK;
  }
  HRESULT IsPD(BSTR guid, LONG* isPublicDomain) override {
    *isPublicDomain = navigation::BstrText(guid) == kGuid;
    return S_OK;
  }

 private:
  int& m_cleanups;
  Log& m_log;
};

/// A view that records what it is asked into the test's log.
class FakeView final : public BrowserView {
 public:
  explicit FakeView(Log& log) : m_log(log) {}
  void Navigate(const std::string& url) override { m_log.push_back("go " + url); }
  bool NavigateAndWait(const std::string& url) override {
    m_log.push_back("wait " + url);
    return true;
  }
  void GoBack() override { m_log.push_back("back"); }
  void GoForward() override { m_log.push_back("forward"); }
  void Stop() override { m_log.push_back("stop"); }
  void Refresh() override { m_log.push_back("refresh"); }
  bool CanGoBack() const override { return false; }
  bool CanGoForward() const override { return false; }
  std::string LocationURL() const override { return "x-nerb://here"; }
  bool IsBusy() const override { return true; }
  com::ComPtr<IHtmlDocument> HtmlDocument() override { return nullptr; }
  void Disconnect() override { m_log.push_back("disconnect"); }

 private:
  Log& m_log;
};

/// Records the registrations of the content schemes into its own log.
class RecordingSchemes final : public SchemeRegistration {
 public:
  explicit RecordingSchemes(Log& log) : m_log(log) {}
  bool Register(const ProtocolServices& services) override {
    m_log.push_back(services.store && services.access && services.parser ? "register" : "register without bookkeeping");
    return true;
  }
  void Unregister() override { m_log.push_back("unregister"); }

 private:
  Log& m_log;
};

class PathwardenObFixture : public PagedPackageFixture {
 protected:
  PathwardenObFixture() { EXPECT_TRUE(AdviseEventSink(static_cast<IPathwarden*>(m_object.Get()), m_sink.Get())); }

  PathwardenServices Services() {
    PathwardenServices services;
    services.access = MakeAccess();
    services.catalog = m_catalog;
    services.store = m_packages;
    services.newLibrary = [this]() -> com::ComPtr<ICrateshelfAccess> {
      ++m_librariesMade;
      if (!m_libraryAvailable) return {};
      return com::ComPtr<ICrateshelfAccess>(com::MakeObject<CountingLibrary>(m_cleanups, m_log).Get());
    };
    services.askForMedia = [this](const std::string& text, const std::string& caption) {
      m_log.push_back(caption + ": " + text);
      return m_mediaAnswers-- > 0;
    };
    services.schemes = std::make_unique<RecordingSchemes>(m_schemeLog);
    services.createView = [this](HWND, CBrowserViewCallback& callback, HWND* window) -> BrowserView* {
      ++m_viewsMade;
      m_callback = &callback;
      *window = reinterpret_cast<HWND>(&m_view);
      return m_viewCreatable ? &m_view : nullptr;
    };
    return services;
  }

  void AttachView() {
    HWND window = nullptr;
    ASSERT_EQ(m_object->CreateView(nullptr, &window), S_OK);
    EXPECT_EQ(window, reinterpret_cast<HWND>(&m_view));
    EXPECT_EQ(Take(), Log{"go x-nerblib://navigator/PlayerDefault.html"});
  }

  Log Take() { return std::exchange(m_log, {}); }

  Log m_log;
  Log m_schemeLog;  ///< what the scheme registration was asked
  FakeView m_view{m_log};
  bool m_viewCreatable = true;
  bool m_libraryAvailable = true;
  int m_viewsMade = 0;
  int m_librariesMade = 0;
  int m_cleanups = 0;
  int m_mediaAnswers = 0;  ///< how many prompts for a medium the user answers with OK
  CBrowserViewCallback* m_callback = nullptr;
  com::ComPtr<RecordingEventSink> m_sink = com::MakeObject<RecordingEventSink>(m_log);
  com::ComPtr<CPathwardenOb> m_object = com::MakeObject<CPathwardenOb>(Services());
};

} // namespace pathwarden::testing
