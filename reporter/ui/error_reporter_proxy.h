#pragma once
// The page proxy of an error report: collects the report while the loading page shows its
// progress, shows the collected files on the report page, and mails or saves them with the
// customer information from the page's form. [UI thread]

#include "reporter/courier/ReportCollection.h"
#include "reporter/ui/MailComposer.h"
#include "reporter/ui/ProxyBase.h"

#include <vector>

namespace courier {

inline constexpr int kStateCrash = 0;
inline constexpr int kStateReport = 1;
inline constexpr int kStateThanks = 2;

class error_reporter_proxy final : public ProxyBase {
 public:
  error_reporter_proxy() : ProxyBase("Zolm_courier.error_reporter_proxy.1") {}

  HRESULT start_page(BSTR* pageName) override;
  HRESULT enter_state(int index) override;
  HRESULT trigger(int event) override;
  HRESULT initialise() override;

 private:
  void ShowReportFiles();
  void WriteCustomerInformationFile();
  /// Hands the mail to the composer; the page stays usable meanwhile, and a second request
  /// while one is being handed over is ignored.
  void EmailSupport();
  /// The thank-you page once the mail was handed over, a warning when it failed.
  void OnMailDone(int result);
  void SaveReportFiles();

  ReportCollection m_collection;
  std::vector<ReportEntry> m_reportFiles;
  bool m_issueMode = false;
  MailComposer m_mail;
};

} // namespace courier
