#pragma once
// A tab host for tests of the tab views: it records the page controls registered with it, the
// messages shown and the packages asked for, and answers the rest with nothing.

#include "content/pages/TabHost.h"

#include <map>
#include <string>
#include <vector>

namespace pages::testing {

/// Names each registered control by the name the test gave it in `names`.
class RecordingTabHost final : public TabHost {
 public:
  std::map<IUnknown*, std::string> names;
  std::vector<std::string> calls;
  std::vector<std::string> messages;  ///< "caption: text" of each message shown
  std::vector<std::string> downloads;  ///< DownloadTitle calls
  std::string statusText;  ///< the catalogue update's state

  HRESULT RegisterPagePlugin(IUnknown* control, bool remove, const std::string& name,
                             const std::string& classId) override {
    calls.push_back((remove ? "remove " : "register " + name + " " + classId + " ") + names[control]);
    return S_OK;
  }
  bool IsPermittedUrl(const std::string&) override { return false; }
  void NavigateViaLoadingPage(const std::string&) override {}
  void OnPlayerPageEvent(int) override {}
  std::string ModuleFolder() const override { return {}; }
  void ShowTabStatus(int, int, int) override {}
  void HideHistoryList() override {}
  std::string GetServerURL(const std::string&) const override { return {}; }
  void RunDownloadAction(const std::string&) override {}
  void DownloadTitle(const std::string& package) override { downloads.push_back(package); }
  void OnPageDocumentComplete(const std::string&) override {}
  std::string GetCatalogUpdateStatusText() const override { return statusText; }
  void ShowMessage(QWidget*, const std::string& text, const std::string& caption) override {
    messages.push_back(caption + ": " + text);
  }
};

} // namespace pages::testing
