// The content protocol over a real package store and bookkeeping: package members small and
// large, bookkeeping documents, navigator pages, cache files and the refused paths.
#include "content/pathwarden/CNerbPlugProt.h"

#include "content/pathwarden/ProtocolModule.h"
#include "content/navigation/tests/BookkeepingFixture.h"
#include "content/pathwarden/tests/FailingMemberStore.h"
#include "content/pathwarden/tests/FakeAssetshelf.h"
#include "content/navigation/tests/FakeLibrary.h"
#include "content/pathwarden/tests/RecordingSink.h"
#include "platform/com/WideText.h"
#include "shared/settings/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace pathwarden {
namespace {

using testing::RecordingSink;

constexpr char kServedGuid[] = "{C0FFEE00-1234-4321-ABCD-0123456789AB}";
constexpr char kLayout[] =
    "<Nerb:PackageLayout xmlns:Nerb=\"urn:schemas-corvane:nerb\"><Nerb:PageTree><Nerb:PageNode FileName=\"p1.xml\"/>"
    "</Nerb:PageTree></Nerb:PackageLayout>";

/// `size` bytes of a pattern that differs from one 32 KiB chunk to the next.
std::string PatternBytes(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 32768) & 0xFF);
  return bytes;
}

const std::string kFailure = "result 1 1 Couldn't open file";

class ProtocolTest : public navigation::testing::BookkeepingFixture {
 protected:
  ProtocolTest() {
    m_folder = MakePackage("Alpha", {{"layout-pc.xml", kLayout},
                                     {"pages/p1.xml", "<page/>"},
                                     {"empty.xml", ""},
                                     {"exact.bin", PatternBytes(65536)},
                                     {"over.bin", PatternBytes(65537)},
                                     {"big.bin", PatternBytes(2 * 1024 * 1024)}});
    WritePackageList({{kServedGuid, m_folder}});
    WriteCatalogNode(PackageNodeXml(kServedGuid, "A1", "Alpha", {{"PC", "layout-pc.xml"}},
                                    "<Nerb:PackageEnvironment><Nerb:MinimumComponentVersionList Version=\"3\"/>"
                                    "</Nerb:PackageEnvironment>"));
    m_access = MakeAccess();
    m_parser.SetPackageAccess(m_access.get());
    m_assetshelf->AddPage("catalog/Page.html", "<p>{?Unknown}x{ y {?open");
    ProtocolModuleInit({m_packages.Get(), m_access.get(), &m_parser, m_assetshelf.Get(), m_library.Get()});
  }
  ~ProtocolTest() override { ProtocolModuleTerm(); }

  static std::string PackageUrl(const std::string& path) {
    return std::string("x-nerb://package.") + kServedGuid + "/" + path;
  }

  std::string m_folder;
  std::unique_ptr<navigation::CPackageAccess> m_access;
  navigation::CPackageLayoutParser m_parser;
  com::ComPtr<testing::FakeAssetshelf> m_assetshelf = com::MakeObject<testing::FakeAssetshelf>();
  com::ComPtr<navigation::testing::FakeLibrary> m_library = com::MakeObject<navigation::testing::FakeLibrary>();
};

TEST_F(ProtocolTest, AMemberOfTheDirectLimitIsAnnouncedAtOnce) {
  CNerbPlugProt protocol;
  RecordingSink sink;
  ASSERT_EQ(protocol.Start(PackageUrl("exact.bin"), &sink, &sink, 0), S_OK);
  EXPECT_EQ(sink.Lines("data"), (std::vector<std::string>{"data 13 65536/65536"}));
  EXPECT_EQ(sink.Lines("result"), (std::vector<std::string>{"result 0 0"}));
  sink.ReadFrom(&protocol);
  EXPECT_TRUE(sink.Drain());
  EXPECT_EQ(sink.Bytes(), PatternBytes(65536));
  protocol.Terminate();
}

TEST_F(ProtocolTest, OneByteMoreIsReadAheadFirstChunkFirst) {
  CNerbPlugProt protocol;
  RecordingSink sink;
  sink.ReadFrom(&protocol);
  ASSERT_EQ(protocol.Start(PackageUrl("over.bin"), &sink, &sink, 0), S_OK);
  EXPECT_EQ(protocol.TotalSize(), 65537u);
  ASSERT_TRUE(sink.WaitForEndOfData());
  const std::vector<std::string> data = sink.Lines("data");
  ASSERT_FALSE(data.empty());
  EXPECT_EQ(data.front(), "data 1 32768/65537");
  EXPECT_EQ(data.back(), "data 14 65537/65537");
  EXPECT_EQ(sink.Bytes(), PatternBytes(65537));
  protocol.Terminate();
}

TEST_F(ProtocolTest, TwoMegabytesArriveByteIdentical) {
  CNerbPlugProt protocol;
  RecordingSink sink;
  sink.ReadFrom(&protocol);
  ASSERT_EQ(protocol.Start(PackageUrl("big.bin"), &sink, &sink, 0), S_OK);
  ASSERT_TRUE(sink.WaitForEndOfData());
  EXPECT_EQ(sink.Bytes(), PatternBytes(2 * 1024 * 1024));
  EXPECT_EQ(sink.Lines("result"), (std::vector<std::string>{"result 0 0"}));
  protocol.Terminate();
}

TEST_F(ProtocolTest, ARequestEndedEarlyStopsTheReadAhead) {
  RecordingSink sink;
  {
    CNerbPlugProt protocol;
    ASSERT_EQ(protocol.Start(PackageUrl("big.bin"), &sink, &sink, 0), S_OK);
    protocol.Terminate();
    EXPECT_EQ(protocol.ReportDataAvailable(1), E_ABORT);
  }
  EXPECT_TRUE(sink.Lines("result").empty());
}

TEST_F(ProtocolTest, AReadAheadMemberWhoseReadFailsPartWayFailsTheRequest) {
  const auto failing = com::MakeObject<testing::FailingMemberStore>(m_packages.Get(), L"big.bin", 100000);
  ProtocolModuleInit({failing.Get(), m_access.get(), &m_parser, m_assetshelf.Get(), m_library.Get()});
  CNerbPlugProt protocol;
  RecordingSink sink;
  sink.ReadFrom(&protocol);
  ASSERT_EQ(protocol.Start(PackageUrl("big.bin"), &sink, &sink, 0), S_OK);
  ASSERT_TRUE(sink.WaitForResult());
  EXPECT_EQ(sink.Lines("result"), (std::vector<std::string>{kFailure}));
  EXPECT_EQ(sink.Bytes(), PatternBytes(2 * 1024 * 1024).substr(0, 100000)) << "the bytes before the failure";
  char byte;
  ULONG got = 0;
  EXPECT_EQ(protocol.Read(&byte, 1, &got), E_FAIL);
  protocol.Terminate();
}

TEST_F(ProtocolTest, AnEmptyMemberEndsAtOnce) {
  CNerbPlugProt protocol;
  RecordingSink sink;
  ASSERT_EQ(protocol.Start(PackageUrl("empty.xml"), &sink, &sink, 0), S_OK);
  EXPECT_EQ(sink.Lines("data"), (std::vector<std::string>{"data 13 0/0"}));
  EXPECT_EQ(sink.Lines("progress 22"), (std::vector<std::string>{"progress 22 text/xml"}));
  char byte;
  ULONG got = 5;
  EXPECT_EQ(protocol.Read(&byte, 1, &got), S_FALSE);
  EXPECT_EQ(got, 0u);
  // A sink that missed the result hears it again from the tenth read after the end on.
  for (int i = 0; i < 9; ++i) protocol.Read(&byte, 1, &got);
  EXPECT_EQ(sink.Lines("result").size(), 2u);
}

TEST_F(ProtocolTest, AForcedAsynchronousStartWaitsForContinue) {
  CNerbPlugProt protocol;
  RecordingSink sink;
  EXPECT_EQ(protocol.Start(PackageUrl("pages/p1.xml"), &sink, &sink, PI_FORCE_ASYNC), E_PENDING);
  EXPECT_EQ(sink.Lines(), (std::vector<std::string>{"switch 4"}));
  EXPECT_EQ(protocol.Continue({4, 1}), E_FAIL);
  EXPECT_EQ(protocol.Continue({4, 0}), 0);
  EXPECT_EQ(sink.Lines("data"), (std::vector<std::string>{"data 13 7/7"}));
  EXPECT_EQ(CNerbPlugProt().Start(PackageUrl("pages/p1.xml"), nullptr, nullptr, PI_FORCE_ASYNC), E_INVALIDARG);
}

TEST_F(ProtocolTest, ANeedFileRequestWritesACacheFileOfTheBytesRead) {
  std::string cachePath;
  {
    CNerbPlugProt protocol;
    RecordingSink sink(BINDF_NEEDFILE);
    sink.ReadFrom(&protocol);
    ASSERT_EQ(protocol.Start(PackageUrl("over.bin"), &sink, &sink, 0), S_OK);
    ASSERT_TRUE(sink.WaitForEndOfData());
    const auto named = sink.Lines("progress 14 ");
    ASSERT_EQ(named.size(), 1u);
    cachePath = named.front().substr(std::string("progress 14 ").size());
    EXPECT_EQ(std::filesystem::path(cachePath).filename().string().substr(0, 3), "zqx");
    std::ifstream file(cachePath, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), PatternBytes(65537));
    protocol.Terminate();
  }
  EXPECT_TRUE(std::filesystem::exists(cachePath));
  DeleteCacheFiles();
  EXPECT_FALSE(std::filesystem::exists(cachePath));
}

TEST_F(ProtocolTest, RefusesPathsAndSourcesItCannotServe) {
  const std::string guid = kServedGuid;
  const std::string urls[] = {
      PackageUrl("../Alpha/Alpha.dpk"),
      PackageUrl("%2e%2e/Alpha/Alpha.dpk"),
      PackageUrl("pages/..\\..\\x.xml"),
      PackageUrl("pages%00p1.xml"),
      PackageUrl("missing.xml"),
      "x-nerb://package.{UNLISTED}/pages/p1.xml",
      "x-nerb://unknownkind." + guid + "/pages/p1.xml",
      "x-nerb://packagelayouts." + guid + "/PackageLayout.xml",
      "x-nerb://packagelayouts." + guid + "/Other.xml?DisplayFormatCode=PC",
      "x-nerb://packageenvironment." + guid + "/Other.xml",
      "x-nerb://stockimage/../secret.png",
      "x-nerblib://navigator/Missing.html",
      "x-nerb://package." + guid,
  };
  for (const std::string& url : urls) {
    CNerbPlugProt protocol;
    RecordingSink sink;
    EXPECT_NE(protocol.Start(url, &sink, &sink, 0), S_OK) << url;
    EXPECT_EQ(sink.Lines("result"), (std::vector<std::string>{kFailure})) << url;
    EXPECT_TRUE(sink.Lines("data").empty()) << url;
  }
}

TEST_F(ProtocolTest, ServesTheLayoutAndTheEnvironmentDocuments) {
  const std::string guid = kServedGuid;
  CNerbPlugProt protocol;
  RecordingSink sink;
  sink.ReadFrom(&protocol);
  ASSERT_EQ(protocol.Start("x-nerb://packagelayouts." + guid + "/PackageLayout.xml?DisplayFormatCode=PC", &sink, &sink, 0), S_OK);
  EXPECT_NE(sink.Bytes().find("Nerb:PageNode"), std::string::npos);

  // The configuration kind serves the environment's document.
  for (const char* kind : {"packageenvironment", "packageconfiguration"}) {
    CNerbPlugProt environment;
    RecordingSink environmentSink;
    environmentSink.ReadFrom(&environment);
    EXPECT_EQ(environment.Start(std::string("x-nerb://") + kind + "." + guid + "/MinimumComponentVersionList.xml",
                                &environmentSink, &environmentSink, 0), S_OK) << kind;
    EXPECT_NE(environmentSink.Bytes().find("MinimumComponentVersionList"), std::string::npos) << kind;
  }
}

TEST_F(ProtocolTest, AStockImageLinkedOutsideItsFolderIsRefused) {
  const std::string prefs = DataFolder() + "prefs";
  std::filesystem::create_directories(prefs);
  std::ofstream(prefs + "/inside.png") << "png";
  std::ofstream(DataFolder() + "outside.png") << "secret";
  std::filesystem::create_symlink(DataFolder() + "outside.png", prefs + "/linked.png");
  settings::WriteSetting(L"FileLocations", L"LayoutPrefs", com::FromUtf8(prefs).c_str());

  CNerbPlugProt inside;
  RecordingSink insideSink;
  insideSink.ReadFrom(&inside);
  ASSERT_EQ(
      inside.Start(std::string("x-nerb://stockimage.") + kServedGuid + "/inside.png", &insideSink, &insideSink, 0),
      S_OK);
  EXPECT_EQ(insideSink.Bytes(), "png");
  EXPECT_EQ(insideSink.Lines("progress 22").front(), "progress 22 image/png");

  CNerbPlugProt linked;
  RecordingSink linkedSink;
  EXPECT_NE(
      linked.Start(std::string("x-nerb://stockimage.") + kServedGuid + "/linked.png", &linkedSink, &linkedSink, 0),
      S_OK);
  EXPECT_EQ(linkedSink.Lines("result"), (std::vector<std::string>{kFailure}));
}

TEST_F(ProtocolTest, ANavigatorPageDropsUnknownPlaceholdersAndKeepsAnUnclosedBrace) {
  CNerbPlugProt protocol;
  RecordingSink sink;
  sink.ReadFrom(&protocol);
  ASSERT_EQ(protocol.Start("x-nerblib://navigator/catalog/Page.html", &sink, &sink, 0), S_OK);
  EXPECT_EQ(sink.Lines("progress 22").front(), "progress 22 text/html");
  const std::string bytes = sink.Bytes();
  ASSERT_EQ(bytes.size() % 2, 0u);
  const std::u16string text(reinterpret_cast<const char16_t*>(bytes.data()), bytes.size() / 2);
  EXPECT_EQ(text, u"\xFEFF<p>x{ y {?open");
}

TEST(ProtocolContentType, FollowsTheEnding) {
  EXPECT_EQ(CNerbPlugProt::GetContentType("pages\\p1.xml"), "text/xml");
  EXPECT_EQ(CNerbPlugProt::GetContentType("PackageLayout.xml?DisplayFormatCode=PC"), "text/xml");
  EXPECT_EQ(CNerbPlugProt::GetContentType("Stylesheet.xsl"), "text/xsl");
  EXPECT_EQ(CNerbPlugProt::GetContentType("a.PNG"), "image/png");
  EXPECT_EQ(CNerbPlugProt::GetContentType("a.unknown"), "text/xml");
  EXPECT_EQ(CNerbPlugProt::GetContentType("noending"), "");
}

} // namespace
} // namespace pathwarden
