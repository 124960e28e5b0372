// The installation and customer identifiers in the machine's settings, and the customer
// identifier kept out of every output.
#include "content/store/Identifiers.h"
#include "content/store/StoreCodes.h"
#include "content/store/tests/StoreFixture.h"
#include "content/store/tests/TestPackage.h"
#include "content/schema/SchemaMessages.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/TaskMemory.h"
#include "platform/com/WideText.h"
#include "platform/registry/Registry.h"
#include "platform/sys/EventLog.h"
#include "platform/sys/FakeEventLog.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace store {
namespace {

// The value is distinctive so that searching the outputs for it cannot match by chance.
constexpr const char* kCustomer = "CUST-7D1E-4A2B-9C3D-SECRET0042";

class Identifiers : public testing::StoreFixture {
 protected:
  // No identifier gives empty text, with the reason in `hr`. The string belongs to the caller, and
  // CoTaskMemFree accepts null.
  std::wstring CustomerFromStore(HRESULT& hr) {
    LPWSTR guid = nullptr;
    hr = m_store->GetCustomerGuid(&guid);
    std::wstring text = guid ? guid : L"";
    CoTaskMemFree(guid);
    return text;
  }
  std::pair<std::wstring, std::wstring> Guids() {
    BSTR installation = nullptr, customer = nullptr;
    EXPECT_EQ(m_store->GetGuids(&installation, &customer), S_OK);
    // Building the strings needs non-null pointers. That holds because GetGuids gives the text
    // "NULL" for a missing identifier.
    std::pair<std::wstring, std::wstring> result{installation, customer};
    SysFreeString(installation);
    SysFreeString(customer);
    return result;
  }
  // Writes the raw bytes past SetCustomerGuid, so a test can store a value that the store itself
  // would not write, such as one without the marker.
  void WriteCustomerValue(const std::string& bytes) {
    ASSERT_EQ(registry::WriteBinary(HKEY_LOCAL_MACHINE, kGuidsKey, kCustomerValue,
                                    std::vector<BYTE>(bytes.begin(), bytes.end())),
              ERROR_SUCCESS);
  }
};

// The two calls report the same absence differently: GetGuids succeeds with the text "NULL", while
// GetCustomerGuid returns kNoCustomerGuid.
TEST_F(Identifiers, NothingStoredReadsAsNull) {
  EXPECT_EQ(Guids(), (std::pair<std::wstring, std::wstring>{L"NULL", L"NULL"}));
  HRESULT hr = S_OK;
  EXPECT_EQ(CustomerFromStore(hr), L"");
  EXPECT_EQ(hr, kNoCustomerGuid);
}

TEST_F(Identifiers, ACustomerIsStoredOnlyBesideAnInstallation) {
  // The call answers S_OK although nothing is stored, so a caller cannot tell from the code
  // whether the identifier was kept.
  EXPECT_EQ(m_store->SetCustomerGuid(com::FromUtf8(kCustomer).c_str()), S_OK);
  EXPECT_FALSE(registry::ReadBinary(HKEY_LOCAL_MACHINE, kGuidsKey, kCustomerValue));

  const std::string installation = EnsureInstallationGuid();
  ASSERT_EQ(installation.size(), 36u);
  EXPECT_EQ(EnsureInstallationGuid(), installation);  // kept once stored
  EXPECT_EQ(m_store->SetCustomerGuid(L""), S_OK);
  EXPECT_FALSE(registry::ReadBinary(HKEY_LOCAL_MACHINE, kGuidsKey, kCustomerValue));

  EXPECT_EQ(m_store->SetCustomerGuid(com::FromUtf8(kCustomer).c_str()), S_OK);
  const auto stored = registry::ReadBinary(HKEY_LOCAL_MACHINE, kGuidsKey, kCustomerValue);
  ASSERT_TRUE(stored);
  // The stored value is the marker followed directly by the identifier; reading strips the marker
  // again.
  EXPECT_EQ(std::string(stored->begin(), stored->end()), std::string(kCustomerMarker) + kCustomer);
  HRESULT hr = E_FAIL;
  EXPECT_EQ(CustomerFromStore(hr), com::FromUtf8(kCustomer));
  EXPECT_EQ(hr, S_OK);
  EXPECT_EQ(Guids(), (std::pair{com::FromUtf8(installation), com::FromUtf8(kCustomer)}));
  EXPECT_EQ(m_store->GetCustomerGuid(nullptr), E_POINTER);

  BSTR customer = nullptr;
  // Either output may be null when the caller wants only the other one.
  EXPECT_EQ(m_store->GetGuids(nullptr, &customer), S_OK);
  EXPECT_EQ(std::wstring(customer), com::FromUtf8(kCustomer));
  SysFreeString(customer);

  // The settings files are the user's alone.
  struct stat file {}, folder {};
  ASSERT_EQ(::stat(m_home.PathOf("machine.reg").c_str(), &file), 0);
  ASSERT_EQ(::stat(m_home.Folder().c_str(), &folder), 0);
  // The mask drops the file type bits, which `st_mode` holds beside the permissions.
  EXPECT_EQ(file.st_mode & 0777, 0600u);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
}

TEST_F(Identifiers, TheInstallationToolStoresOneIdentifierOnce) {
  // The tool is a separate process, pointed at the fixture's settings through ZOLM_HOME.
  const std::string tool = "ZOLM_HOME='" + m_home.Folder() + "' '" + ZOLM_BIN_DIR + "/zolm-installation-id'";
  int status = -1;
  const std::string first = testing::RunCommand(tool, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(first.size(), 37u) << first;  // 36 characters and the line end
  EXPECT_EQ(testing::RunCommand(tool, &status), first);
  // The reset comes first because the identifier was stored by another process; this one must then
  // find it in the settings.
  registry::ResetStore();
  EXPECT_EQ(ReadInstallationGuid() + "\n", first);
}

TEST_F(Identifiers, CustomerValuesThatDoNotCount) {
  WriteCustomerValue(std::string(kCustomerMarker) + kCustomer);
  EXPECT_EQ(Guids().second, L"NULL");  // no installation identifier
  EnsureInstallationGuid();
  // The value was not written again: the same bytes count as soon as an installation identifier
  // exists.
  EXPECT_EQ(Guids().second, com::FromUtf8(kCustomer));
  WriteCustomerValue(kCustomer);         // no marker
  EXPECT_EQ(Guids().second, L"NULL");
  HRESULT hr = S_OK;
  CustomerFromStore(hr);
  EXPECT_EQ(hr, kNoCustomerGuid);
}

TEST_F(Identifiers, TheCustomerIdentifierReachesNoOutput) {
  sys::FakeEventLog events;
  sys::EventLogSink* previousEvents = sys::SetEventLogSink(&events);
  std::vector<std::string> messages;
  schema::MessageSink previousMessages = schema::SetMessageSink([&](const std::string& text) { messages.push_back(text); });
  const std::string capturePath = PathOf("captured.txt");
  // Text buffered earlier must go to the real output now, or it would end up in the capture file.
  std::fflush(stdout);
  std::fflush(stderr);
  const int savedOut = ::dup(1), savedErr = ::dup(2);
  const int capture = ::open(capturePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ::dup2(capture, 1);
  ::dup2(capture, 2);

  // Results are not asserted from here until the outputs are restored: an early return would leave
  // descriptors 1 and 2 on the capture file and both sinks pointing at locals that are gone.
  std::string errors;
  EnsureInstallationGuid();
  m_store->SetCustomerGuid(com::FromUtf8(kCustomer).c_str());
  HRESULT hr = S_OK;
  CustomerFromStore(hr);
  Guids();
  com::ComPtr<IStream> stream;
  m_store->OpenPackageMember(L"/no/such/package", L"page.xml", stream.Put());
  // The description is taken after each call, before a later failure can replace it.
  errors += com::TakeThreadErrorDescription();
  m_store->VerifyPackage(L"/no/such/package");
  errors += com::TakeThreadErrorDescription();
  // Without its marker the identifier is refused when read, and a message quoting the refused
  // value would give it away.
  WriteCustomerValue(kCustomer);  // a broken value
  CustomerFromStore(hr);
  errors += com::TakeThreadErrorDescription();

  // Flushing before the descriptors are put back sends what is still buffered into the capture
  // file, where it is searched.
  std::fflush(stdout);
  std::fflush(stderr);
  ::dup2(savedOut, 1);
  ::dup2(savedErr, 2);
  ::close(savedOut);
  ::close(savedErr);
  ::close(capture);
  sys::SetEventLogSink(previousEvents);
  schema::SetMessageSink(previousMessages);

  EXPECT_EQ(testing::ReadBytes(capturePath).find(kCustomer), std::string::npos);
  EXPECT_EQ(errors.find(kCustomer), std::string::npos);
  for (const std::string& text : messages) EXPECT_EQ(text.find(kCustomer), std::string::npos);
  for (const sys::EventRecord& record : events.Records()) {
    // The finished message is searched, so an identifier that enters only through formatting is
    // found too.
    EXPECT_EQ(sys::FormatEventMessage(record).find(kCustomer), std::string::npos);
  }
}

} // namespace
} // namespace store
