// The four package documents built through the classes: saved, reloaded and validated, by the
// built-in schema and by xmllint against the generated XSD.
#include "content/schema/CContentSchemaDocument.h"
#include "content/schema/CNodeException.h"
#include "content/schema/NerbSchema.h"
#include "content/schema/SchemaTreeWalk.h"
#include "content/schema/tests/TestDocuments.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace schema {
namespace {

using testing::ReadFile;
using testing::ScratchFolder;

// A fixed time shared by the builders below, so that the documents do not depend on when the tests
// run.
const CTimestampValue kTime("2003-01-24T10:21:35.000");
// Component, wrapper component and package all carry this one GUID, and the catalog is still
// expected to validate. Two of them with equal GUIDs are therefore no error here.
const CGuidValue kGuid("6B29FC40-CA47-1067-B31D-00DD010662DA");

// Classification and priority go through the typed calls, but the word is the element's own text
// and is added to the libxml2 node directly. xmlNodeAddContent takes raw text, so a word holding
// an ampersand needs no escaping by the caller.
CKeywordType Keyword(const char* classification, const char* word) {
  CKeywordType keyword;
  keyword.AddClassificationCode(CCodeValue(classification));
  keyword.AddPriority(CPriorityValue(10));
  xmlNodeAddContent(keyword.GetNode(), BAD_CAST word);
  return keyword;
}

// Works from the inside out: each child is filled first and then added to its parent, so a rate
// goes into the MP3 format, that into the file, and the file into the list. The lists are added in
// the order in which the hand-written manifests further down hold them, PackageFileList before
// InitialPackageCatalogList.
CPackageManifestType BuildManifest() {
  CPackageManifestType manifest;
  manifest.AddVersion(CStringValue("1.0"));
  manifest.AddPackageCode(CCodeValue("JAZZ01"));
  manifest.AddModificationTime(kTime);
  CPackageFileListType files;
  // One pass for each kind of entry: page1.xml gets just a name and a hash, while intro.mp3 ends
  // in .mp3 and also gets an MP3Format. The list so covers a file with the optional element and
  // one without it.
  for (const char* name : {"page1.xml", "intro.mp3"}) {
    CPackageFileType file;
    file.AddFileName(CNonEmptyStringValue(name));
    file.AddCryptographicHash(CNonEmptyStringValue("0a1b2c3d4e5f60718293a4b5c6d7e8f9"));
    if (std::string(name).ends_with(".mp3")) {
      CMP3FormatType mp3;
      mp3.AddQuality(CQualityValue("High"));
      mp3.AddCRCIncluded(CBooleanValue("True"));
      // Only one kind of bit rate may be given. ContentModelsAcceptAlternativesAndMixedKinds
      // expects a format that holds both a constant and a variable rate to be refused.
      CConstantBitRateType rate;
      rate.AddFormat(CFormatValue("9"));
      mp3.AddConstantBitRate(rate);
      file.AddMP3Format(mp3);
    }
    files.AddPackageFile(file);
  }
  manifest.AddPackageFileList(files);
  CInitialPackageCatalogListType catalogs;
  CInitialPackageCatalogType catalog;
  catalog.AddFileName(CNonEmptyStringValue("catalog.xml"));
  catalogs.AddInitialPackageCatalog(catalog);
  manifest.AddInitialPackageCatalogList(catalogs);
  // An optional element: the hand-written manifests with a single bit rate leave it out and are
  // expected to be valid. It is filled here so that saving, reloading and validating cover it too.
  CInitialPackageConfigurationType configuration;
  configuration.AddFileName(CNonEmptyStringValue("config.xml"));
  manifest.AddInitialPackageConfiguration(configuration);
  return manifest;
}

// Fills the three parts of a catalog in turn: components, packages and the tree that arranges the
// packages. The parts refer to each other by code: Deckbar names the component and the minimum
// version the package asks for, and JAZZ01 names the package and its node in the tree. Change such
// a code in both places to keep the sample consistent.
CPackageCatalogType BuildCatalog() {
  CPackageCatalogType catalog;
  catalog.AddVersion(CStringValue("1.0"));
  CComponentListType components;
  CComponentType component;
  component.AddComponentCode(CCodeValue("Deckbar"));
  component.AddGUID(kGuid);
  component.AddModificationTime(kTime);
  component.AddActive(CBooleanValue("True"));
  component.AddTitle(CNonEmptyStringValue("Transport bar"));
  CCurrentComponentConfigurationType current;
  current.AddModificationTime(kTime);
  current.AddFileName(CNonEmptyStringValue("deckbar.xml"));
  component.AddCurrentComponentConfiguration(current);
  CComponentParameterType parameter;
  parameter.AddComponentParameterCode(CCodeValue("RefreshParam"));
  // As with Keyword, the value itself is the text of the element, here "1", and only Context and
  // Required have typed calls.
  CComponentParameterValueType value;
  value.AddContext(CContextValue("Floating"));
  value.AddRequired(CBooleanValue("True"));
  xmlNodeAddContent(value.GetNode(), BAD_CAST "1");
  parameter.AddComponentParameterValue(value);
  component.AddComponentParameter(parameter);
  components.AddComponent(component);
  CWrapperComponentType wrapper;
  wrapper.AddComponentCode(CCodeValue("Wrap"));
  wrapper.AddGUID(kGuid);
  wrapper.AddWrappedComponentContext(CContextValue("Floating"));
  wrapper.AddModificationTime(kTime);
  // The one False in this catalog. The other Active and Required values are True, so both
  // spellings are saved, reloaded and validated.
  wrapper.AddActive(CBooleanValue("False"));
  // Added without any content. The catalog is expected to validate, so an empty element of this
  // type has to be accepted.
  wrapper.AddComponentGUIDParameter(CComponentGUIDParameterType());
  components.AddWrapperComponent(wrapper);
  catalog.AddComponentList(components);

  CPackageListType packages;
  // The title of this package holds an e with an acute accent as the two UTF-8 bytes C3 A9, and an
  // ampersand, so the round trip covers encoding and escaping. The escape \xA9 ends before the t
  // only because t is not a hex digit; a following letter from a to f would be read as part of it.
  // The two authors show that the element may repeat.
  CPackageType package;
  package.AddPackageCode(CCodeValue("JAZZ01"));
  package.AddGUID(kGuid);
  package.AddModificationTime(kTime);
  package.AddActive(CBooleanValue("True"));
  package.AddTitle(CNonEmptyStringValue("Jazz piano \xC3\xA9tudes & more"));
  CPackageEnvironmentType environment;
  CMinimumComponentVersionListType versions;
  CMinimumComponentVersionType version;
  version.AddComponentCode(CCodeValue("Deckbar"));
  version.AddMinimumVersion(CVersionNumberValue("1.2.0.0"));
  versions.AddMinimumComponentVersion(version);
  environment.AddMinimumComponentVersionList(versions);
  package.AddPackageEnvironment(environment);
  package.AddAuthor(CNonEmptyStringValue("A. Writer"));
  package.AddAuthor(CNonEmptyStringValue("B. Writer"));
  package.AddKeyword(Keyword("Artist", "Jazz"));
  CCurrentPackageConfigurationType mode;
  mode.AddMode(CModeValue("Lesson"));
  mode.AddModificationTime(kTime);
  package.AddCurrentPackageConfiguration(mode);
  packages.AddPackage(package);
  catalog.AddPackageList(packages);

  // The tree has a time and a title of its own and holds a group, which in turn holds the package
  // node. The node repeats the code of the package but has a different title, so the two titles
  // need not agree.
  CPackageTreeType tree;
  tree.AddModificationTime(kTime);
  tree.AddTitle(CNonEmptyStringValue("All packages"));
  CPackageGroupNodeType group;
  group.AddModificationTime(kTime);
  group.AddActive(CBooleanValue("True"));
  group.AddTitle(CNonEmptyStringValue("Jazz"));
  CPackageNodeType node;
  node.AddPackageCode(CCodeValue("JAZZ01"));
  node.AddModificationTime(kTime);
  node.AddActive(CBooleanValue("True"));
  node.AddTitle(CNonEmptyStringValue("Jazz piano"));
  group.AddPackageNode(node);
  tree.AddPackageGroupNode(group);
  catalog.AddPackageTree(tree);
  return catalog;
}

// Fills the color schemes, the included pages and the page tree, in the order that the
// hand-written layout further down also uses. The file name page1.xml appears both in the list of
// pages and in the tree node for that page.
CPackageLayoutType BuildLayout() {
  CPackageLayoutType layout;
  layout.AddVersion(CStringValue("1.0"));
  CColorSchemeListType schemes;
  CColorSchemeType scheme;
  scheme.AddColorSchemeCode(CCodeValue("dark"));
  scheme.AddTextColor(CNonEmptyStringValue("#FFFFFF"));
  schemes.AddColorScheme(scheme);
  layout.AddColorSchemeList(schemes);
  CIncludedPageListType pages;
  CIncludedPageType page;
  page.AddPageFileName(CNonEmptyStringValue("page1.xml"));
  page.AddPageLayoutFileName(CNonEmptyStringValue("layout1.xml"));
  CPrintedPageImageType printed;
  printed.AddFileName(CNonEmptyStringValue("page1.png"));
  page.AddPrintedPageImage(printed);
  pages.AddIncludedPage(page);
  layout.AddIncludedPageList(pages);
  CPageTreeType tree;
  CPageNodeType first;
  first.AddFileName(CNonEmptyStringValue("page1.xml"));
  first.AddTitle(CNonEmptyStringValue("First page"));
  CElementNodeType element;
  element.AddElementCode(CCodeValue("E1"));
  element.AddTitle(CNonEmptyStringValue("Exercise"));
  // An element node inside another element node, E1a within E1, so that the walk and the
  // validation have to follow the type into itself.
  CElementNodeType inner;
  inner.AddElementCode(CCodeValue("E1a"));
  inner.AddTitle(CNonEmptyStringValue("Part a"));
  element.AddElementNode(inner);
  first.AddElementNode(element);
  tree.AddPageNode(first);
  // A group with a title but no pages, placed after a page node. The tree so holds both kinds side
  // by side and covers an empty group.
  CPageGroupNodeType group;
  group.AddTitle(CNonEmptyStringValue("More"));
  tree.AddPageGroupNode(group);
  layout.AddPageTree(tree);
  return layout;
}

// The smallest of the four documents: three values on the root and no child elements.
CPackageConfigurationType BuildConfiguration() {
  CPackageConfigurationType configuration;
  configuration.AddVersion(CStringValue("1.0"));
  configuration.AddPackageCode(CCodeValue("JAZZ01"));
  configuration.AddModificationTime(kTime);
  return configuration;
}

// Ties together the names that one document needs. The class name tells WalkDocument how to read
// the tree, and the root name is the element name used for saving, so the two must describe the
// same type. The builder returns the base class, which lets one table hold four different root
// types.
struct Built {
  const char* className;
  const char* rootName;
  std::function<CSchemaNode()> build;
};

// The lambdas postpone building until a test calls them, so each test works on a fresh tree. That
// matters because saving changes the tree, for example by naming its root.
const Built kDocuments[] = {
    {"CPackageManifestType", "PackageManifest", [] { return CSchemaNode(BuildManifest()); }},
    {"CPackageCatalogType", "PackageCatalog", [] { return CSchemaNode(BuildCatalog()); }},
    {"CPackageLayoutType", "PackageLayout", [] { return CSchemaNode(BuildLayout()); }},
    {"CPackageConfigurationType", "PackageConfiguration",
     [] { return CSchemaNode(BuildConfiguration()); }},
};

// Returns the text even when the walk fails, so the caller can still compare or print it. An
// ASSERT macro could not be used here, since it returns without a value.
std::string Walk(const char* className, const XmlDocumentPtr& document) {
  std::string out;
  EXPECT_TRUE(WalkDocument(className, document, out));
  return out;
}

// Compares two things for each document: what the classes read from the tree before and after
// reloading, and the bytes of the first and the second file. The first catches values lost on the
// way, the second a change in how they are written.
TEST(PackageDocuments, SaveAndReloadIdentically) {
  ScratchFolder folder;
  for (const Built& built : kDocuments) {
    SCOPED_TRACE(built.rootName);
    CContentSchemaDocument document;
    document.SetRootElementName(built.rootName, kNerbNamespace);
    document.SetSchemaLocation("nerb-schema.xsd");
    // The built root becomes the root element of a document only when it is saved, so the walk has
    // to come after Save. Before that it sits in a fragment under a temporary name.
    CSchemaNode root = built.build();
    const std::string first = folder.File(std::string(built.rootName) + ".xml");
    document.Save(first, root);
    // A walk that contains the mark " ! " fails the test, and the whole text is then printed to
    // show where it occurs.
    const std::string walked = Walk(built.className, root.GetDocument());
    EXPECT_EQ(walked.find(" ! "), std::string::npos) << walked;

    CSchemaNode reloaded(document.Load(first));
    EXPECT_EQ(Walk(built.className, reloaded.GetDocument()), walked);
    // The reloaded root already carries the schema location that the first save wrote. The second
    // save must neither add nor alter anything, or the files would differ.
    const std::string second = folder.File(std::string(built.rootName) + "-again.xml");
    document.Save(second, reloaded);
    EXPECT_EQ(ReadFile(second), ReadFile(first));
    EXPECT_NO_THROW(document.Validate(reloaded));
  }
}

TEST(PackageDocuments, TheGeneratedXsdAcceptsThemInXmllint) {
  // The shell's own lookup decides whether the tool is there. GTEST_SKIP leaves the test at once,
  // so a machine without xmllint reports a skip and not a failure.
  if (std::system("command -v xmllint >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "xmllint is not installed (package libxml2-utils)";
  }
  ScratchFolder folder;
  for (const Built& built : kDocuments) {
    SCOPED_TRACE(built.rootName);
    CContentSchemaDocument document;
    document.SetRootElementName(built.rootName, kNerbNamespace);
    CSchemaNode root = built.build();
    const std::string path = folder.File(std::string(built.rootName) + ".xml");
    document.Save(path, root);
    // The schema is named on the command line, so the documents carry no schema location here.
    // With --noout the exit status is the result, and --nonet keeps the tool off the network. The
    // log is overwritten for each document, so a failure prints only the messages of its own run.
    const std::string command = "xmllint --noout --nonet --schema '" + std::string(ZOLM_NERB_XSD) +
                                "' '" + path + "' 2>" + folder.File("xmllint.log");
    EXPECT_EQ(std::system(command.c_str()), 0) << ReadFile(folder.File("xmllint.log"));
  }
  // And it refuses a manifest that lacks its required file list.
  const std::string bad = folder.File("bad.xml");
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before xmllint opens it.
  std::ofstream(bad) << "<PackageManifest xmlns='urn:schemas-corvane:nerb' Version='1' "
                        "PackageCode='p' ModificationTime='2003-01-24T10:21:35.000'/>";
  const std::string command = "xmllint --noout --nonet --schema '" + std::string(ZOLM_NERB_XSD) +
                              "' '" + bad + "' 2>/dev/null";
  EXPECT_NE(std::system(command.c_str()), 0);
}

TEST(PackageDocuments, ContentModelsAcceptAlternativesAndMixedKinds) {
  // The field what labels a failure, root picks the page to wrap the fragment in, and valid is the
  // expected result. Classes other than the two named in the loop go into a PageContent page.
  struct Case {
    const char* what;
    const char* root;
    const char* xml;
    bool valid;
  } cases[] = {
      {"constant bit rate", "CMP3FormatType",
       "<MP3Format><ConstantBitRate Format='3'/></MP3Format>", true},
      {"variable bit rate", "CMP3FormatType",
       "<MP3Format><VariableBitRate Format='3'/></MP3Format>", true},
      {"both bit rates", "CMP3FormatType",
       "<MP3Format><ConstantBitRate/><VariableBitRate/></MP3Format>", false},
      {"mixed page tree", "CPageTreeType",
       "<PageTree><PageNode FileName='a'><Title>a</Title></PageNode><PageGroupNode><Title>g"
       "</Title></PageGroupNode><PageNode FileName='b'><Title>b</Title></PageNode></PageTree>",
       true},
      {"paragraph runs in any order", "CParagraphType",
       "<Paragraph ElementCode='p'><Text ElementCode='t'>x</Text><Space/><Text ElementCode='t'/>"
       "<LineBreak/></Paragraph>",
       true},
      {"heading level out of range", "CTopicType",
       "<Topic ElementCode='t' HeadingLevel='6'><Title>x</Title></Topic>", false},
  };
  // Each fragment is checked inside a page, whose body and topics take these elements.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string page;
    // A std::string, so that the literals around it can be joined with plus. The fragments declare
    // no namespace and take the default one from the page's root element.
    const std::string fragment = c.xml;
    // The surrounding manifest is the same for all bit rate cases, so a different result comes
    // from the fragment and not from the page around it.
    if (std::string(c.root) == "CMP3FormatType") {
      page = "<PackageManifest xmlns='urn:schemas-corvane:nerb' Version='1' PackageCode='p' "
             "ModificationTime='2003-01-24T10:21:35.000'><PackageFileList><PackageFile "
             "FileName='a.mp3'>" + fragment + "</PackageFile></PackageFileList>"
             "<InitialPackageCatalogList/></PackageManifest>";
    } else if (std::string(c.root) == "CPageTreeType") {
      page = "<PackageLayout xmlns='urn:schemas-corvane:nerb' Version='1'><ColorSchemeList/>"
             "<IncludedPageList/>" + fragment + "</PackageLayout>";
    } else {
      page = "<PageContent xmlns='urn:schemas-corvane:nerb' Version='1' FileName='p.xml'>"
             "<Title>t</Title>" + fragment + "</PageContent>";
    }
    CContentSchemaDocument document;
    // Loading stands outside the try block on purpose of the result: a page that does not parse
    // fails the test with an uncaught exception and is not counted as merely invalid.
    CSchemaNode root(document.LoadFromMemory(page));
    bool valid = true;
    try {
      document.Validate(root);
    } catch (const CNodeException&) {
      valid = false;
    }
    EXPECT_EQ(valid, c.valid);
  }
}

TEST(PackageDocuments, TheServerConfigurationIsBoundAndValidated) {
  CServerConfigurationType configuration;
  configuration.AddModificationTime(kTime);
  CServerURLListType list;
  CServerURLType url;
  url.AddServerURLCode(CNonEmptyStringValue("PackageDownload"));
  url.AddURL(CNonEmptyStringValue("http://example.test/dl?code=%s"));
  list.AddServerURL(url);
  configuration.AddServerURLList(list);
  CContentSchemaDocument document;
  document.SetRootElementName("ServerConfiguration", kNerbNamespace);
  // The wrapper refers to the configuration as CSchemaNode. It is validated without being saved
  // first, so Validate has to work on a root that was only built, using the name set above.
  CSchemaNode root(configuration);
  EXPECT_NO_THROW(document.Validate(root));
  EXPECT_NE(Walk("CServerConfigurationType", root.GetDocument()).find("PackageDownload"), std::string::npos);

  // An entry without its URL is refused.
  CSchemaNode bad(document.LoadFromMemory(
      "<ServerConfiguration xmlns='urn:schemas-corvane:nerb' ModificationTime='2003-01-24T10:21:35.000'>"
      "<ServerURLList><ServerURL ServerURLCode='PackageDownload'/></ServerURLList></ServerConfiguration>"));
  // Validated with the same document object that has just accepted the complete configuration, so
  // the refusal is due to the entry.
  EXPECT_THROW(document.Validate(bad), CNodeException);
}

} // namespace
} // namespace schema
