// The navigation manager object: its connection point, the view it creates through the view
// factory, the answers without a view, the current package and the package library it makes.
#include "content/pathwarden/CPathwardenOb.h"

#include "content/pathwarden/tests/PathwardenObFixture.h"
#include "platform/com/Guid.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace pathwarden {
namespace {

using testing::Log;
using testing::Page;

using PathwardenObTest = testing::PathwardenObFixture;

TEST_F(PathwardenObTest, WithoutAViewTheViewMethodsAnswerAndDoNothing) {
  navigation::OwnedBstr url("x-nerb://a");
  navigation::OwnedBstr out;
  int flags = -1;
  BOOL busy = FALSE;
  IUnknown* document = nullptr;
  const struct {
    const char* method;
    HRESULT result, expected;
  } cases[] = {
      {"Navigate", m_object->Navigate(url.Get()), S_FALSE},
      {"GetLocationURL", m_object->GetLocationURL(out.Out()), S_FALSE},
      {"GetCommandState", m_object->GetCommandState(&flags), S_FALSE},
      {"ExecCommand 1", m_object->ExecCommand(kCommandNextPage, nullptr), S_FALSE},
      {"ExecCommand 8192", m_object->ExecCommand(kCommandSuppressCatalogUpdateEvents, nullptr), S_OK},
      {"GetBusy", m_object->GetBusy(&busy), E_FAIL},
      {"GetHtmlDocument", m_object->GetHtmlDocument(&document), S_FALSE},
      {"PrintPage", m_object->PrintPage(), S_FALSE},
      {"PrintPreviewPage", m_object->PrintPreviewPage(), E_FAIL},
      {"PrintPackage", m_object->PrintPackage(nullptr), E_FAIL},
      {"PrintSetup", m_object->PrintSetup(), E_FAIL},
  };
  for (const auto& c : cases) EXPECT_EQ(c.result, c.expected) << c.method;
  EXPECT_EQ(flags, -1);
  EXPECT_EQ(Take(), Log{});
}

TEST_F(PathwardenObTest, CreateViewMakesOneViewAndShowsTheHomePage) {
  AttachView();
  HWND window = nullptr;
  EXPECT_EQ(m_object->CreateView(nullptr, &window), S_FALSE);
  EXPECT_EQ(m_viewsMade, 1);
  BOOL busy = FALSE;
  EXPECT_EQ(m_object->GetBusy(&busy), S_OK);
  EXPECT_TRUE(busy);
  navigation::OwnedBstr location;
  EXPECT_EQ(m_object->GetLocationURL(location.Out()), S_OK);
  EXPECT_EQ(location.Text(), "x-nerb://here");
  IUnknown* document = nullptr;
  EXPECT_EQ(m_object->GetHtmlDocument(&document), E_FAIL);  // the fake view shows no page
  EXPECT_EQ(m_object->DestroyView(), S_OK);
  EXPECT_EQ(m_object->GetBusy(&busy), E_FAIL);
  EXPECT_EQ(Take(), Log{"disconnect"});
  // The schemes are registered at every CreateView and unregistered once the view goes.
  EXPECT_EQ(m_schemeLog, (Log{"register", "register", "unregister"}));
}

TEST_F(PathwardenObTest, AViewThatCannotBeMadeLeavesNone) {
  m_viewCreatable = false;
  HWND window = nullptr;
  EXPECT_EQ(m_object->CreateView(nullptr, &window), S_FALSE);
  navigation::OwnedBstr url("x-nerb://a");
  EXPECT_EQ(m_object->Navigate(url.Get()), S_FALSE);
}

TEST_F(PathwardenObTest, NavigationsGoThroughTheSinksAndWaitForAReadyView) {
  AttachView();
  navigation::OwnedBstr first("x-nerb://a"), second("x-nerb://b");
  EXPECT_EQ(m_object->Navigate(first.Get()), S_OK);
  m_object->SetViewState(0);
  m_object->Navigate(second.Get());
  EXPECT_EQ(m_object->FireEvent(kNavEventContentChanged), S_OK);
  m_callback->OnTogglePackageDetails();
  m_object->SetViewState(1);
  EXPECT_EQ(Take(), (Log{"before x-nerb://a", "go x-nerb://a", "go x-nerblib://navigator/PlayerLoading.html",
                         "event 1", "before x-nerb://b", "go x-nerb://b"}));
  m_callback->OnTogglePackageDetails();
  m_callback->OnProgressChange(1, 2);
  EXPECT_EQ(Take(), (Log{"event 7", "progress 1/2"}));
}

TEST_F(PathwardenObTest, TheCurrentPackageComesFromTheLastCompletedPage) {
  AttachView();
  navigation::OwnedBstr guid;
  m_callback->OnNavigateComplete(kHomePageUrl);
  EXPECT_EQ(m_object->GetCurrentPackageGUID(guid.Out()), S_FALSE);
  m_callback->OnNavigateComplete(Page("p1.xml"));
  Take();
  EXPECT_EQ(m_object->GetCurrentPackageGUID(guid.Out()), S_OK);
  EXPECT_EQ(guid.Text(), testing::kGuid);
  int flags = 0;
  EXPECT_EQ(m_object->GetCommandState(&flags), S_OK);
  EXPECT_EQ(flags, 496 | kCommandNextPage);
  EXPECT_EQ(m_object->ExecCommand(kCommandNextPage, nullptr), S_OK);
  EXPECT_EQ(Take(), Log{"go " + Page("p2.xml")});
  EXPECT_EQ(m_object->PrintPackage(nullptr), E_FAIL) << "no printer";
  navigation::OwnedBstr page(Page("p1.xml")), next;
  EXPECT_EQ(m_object->GetNextPageURL(page.Get(), next.Out()), S_OK);
  EXPECT_EQ(next.Text(), Page("p2.xml"));
}

TEST_F(PathwardenObTest, RequestDownloadOffersTheSinksAndNeverNavigates) {
  AttachView();
  navigation::OwnedBstr guid(testing::kGuid);
  EXPECT_EQ(m_object->RequestDownload(guid.Get()), S_OK);
  const Log log = Take();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].rfind("before download://", 0), 0u) << log[0];
  m_sink->beforeResult = E_FAIL;
  EXPECT_EQ(m_object->RequestDownload(guid.Get()), E_FAIL);
}

TEST_F(PathwardenObTest, ThePackageLibraryIsMadeOnNeedRetriedAfterAFailureAndEndedAtTheLast) {
  AttachView();
  m_callback->OnNavigateComplete(Page("p1.xml"));
  // The construction registers the page query handles through an instance of its own.
  const int madeBefore = m_librariesMade;
  BOOL isPD = FALSE;
  m_libraryAvailable = false;
  EXPECT_EQ(m_object->IsCurrentPackagePD(&isPD), E_FAIL);
  m_libraryAvailable = true;
  EXPECT_EQ(m_object->IsCurrentPackagePD(&isPD), S_OK);
  EXPECT_TRUE(isPD);
  EXPECT_EQ(m_object->IsCurrentPackagePD(&isPD), S_OK);
  EXPECT_EQ(m_librariesMade, madeBefore + 2);
  m_object = nullptr;
  EXPECT_EQ(m_librariesMade, madeBefore + 3) << "destruction ends the process's package library through a new instance";
  EXPECT_EQ(m_cleanups, 1);
}

TEST_F(PathwardenObTest, EnsurePackageMediaAsksUntilTheFolderIsThereOrTheUserCancels) {
  navigation::OwnedBstr guid(testing::kGuid);
  EXPECT_EQ(m_object->EnsurePackageMedia(guid.Get()), S_OK);
  EXPECT_EQ(Take(), Log{}) << "an existing folder asks nothing";

  std::string folder, configuration;
  ASSERT_EQ(m_access->GetPackageEntry(testing::kGuid, folder, configuration), S_OK);
  std::filesystem::remove_all(folder);
  m_mediaAnswers = 1;
  EXPECT_EQ(m_object->EnsurePackageMedia(guid.Get()), S_OK) << "a cancel still succeeds";
  const std::string prompt = "Title Missing: This title cannot be found at the location " + folder +
                             ". If it is on a CD or removeable disk please insert that disk now.";
  EXPECT_EQ(Take(), (Log{prompt, prompt}));
}

TEST_F(PathwardenObTest, EnsurePackageMediaTakesAPackageArchiveInItsPlaceAsThere) {
  navigation::OwnedBstr guid(testing::kGuid);
  ASSERT_EQ(m_object->EnsurePackageMedia(guid.Get()), S_OK);
  // The package as a file installs it: its archive where the entry names its place.
  std::string folder, configuration;
  ASSERT_EQ(m_access->GetPackageEntry(testing::kGuid, folder, configuration), S_OK);
  std::filesystem::remove_all(folder);
  std::ofstream(folder) << "PK";
  m_mediaAnswers = 1;
  EXPECT_EQ(m_object->EnsurePackageMedia(guid.Get()), S_OK);
  EXPECT_EQ(Take(), Log{}) << "an installed archive asks nothing";
}

TEST_F(PathwardenObTest, AnswersItsInterfacesAndForwardsTheTreeAndTheUrlPolicy) {
  for (const IID& iid : {IID_IPathwarden, IPathwardenTree::kIid, IPathwardenInstaller::kIid,
                         INerbDownloadData::kIid, IPathwardenUrlPolicy::kIid, IID_IConnectionPointContainer}) {
    com::ComPtr<IUnknown> part;
    EXPECT_EQ(m_object->QueryInterface(iid, part.PutVoid()), S_OK) << com::GuidToString(iid);
  }
  navigation::CNavTreeSource source;
  source.SetPackageAccess(m_access.get());
  com::ComPtr<INavTreeNode> node;
  for (int kind : {0, 2}) EXPECT_EQ(m_object->GetRootNode(kind, node.Put()), source.GetRootNode(kind, node.Put())) << kind;
  navigation::OwnedBstr guid(testing::kGuid), format("PC");
  EXPECT_EQ(m_object->GetChildNode(guid.Get(), format.Get(), 0, node.Put()), S_OK);
  EXPECT_NE(node.Get(), nullptr);
  navigation::OwnedBstr url("http://shop.example/");
  BOOL permitted = TRUE;
  EXPECT_EQ(m_object->IsPermittedURL(url.Get(), &permitted), S_FALSE) << "the catalogue lists no domains";
  EXPECT_FALSE(permitted);
}

} // namespace
} // namespace pathwarden
