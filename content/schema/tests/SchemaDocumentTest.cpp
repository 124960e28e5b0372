/*
 * Tests how a document object saves, loads and validates a configuration tree, mostly against a
 * small one built in memory. A built root needs its element name set before saving, and saving
 * works on the tree itself, so several tests inspect the tree afterwards and not the text. Loading
 * checks only that the input can be parsed; validity is a separate step against the built-in
 * schema. Failures of content arrive as CNodeException, while a file that cannot be written gives
 * a DomError.
 */
#include "content/schema/CContentSchemaDocument.h"

#include "content/schema/CNodeException.h"
#include "content/schema/CPackageConfigurationType.h"
#include "content/schema/DomError.h"
#include "content/schema/tests/TestDocuments.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace schema {
namespace {

using testing::kNs;
using testing::ReadFile;
using testing::ScratchFolder;

// Holds just enough to be valid: the last test accepts this tree and refuses one that has only the
// version.
CPackageConfigurationType SmallConfiguration() {
  CPackageConfigurationType root;
  root.AddVersion(CStringValue("1.0"));
  root.AddPackageCode(CCodeValue("PKG"));
  root.AddModificationTime(CTimestampValue("2003-01-24T10:21:35.000"));
  return root;
}

// Reads from the root element only. A null namespace asks for an attribute without one. The result
// of xmlGetNsProp is a copy owned by the caller, so it is freed once the string has taken its
// text. The marker for a missing attribute keeps it apart from one that is present but empty.
std::string Attribute(const XmlDocumentPtr& doc, const char* ns, const char* name) {
  xmlNodePtr root = xmlDocGetRootElement(doc->Get());
  xmlChar* value = xmlGetNsProp(root, BAD_CAST name, ns != nullptr ? BAD_CAST ns : nullptr);
  std::string text = value != nullptr ? reinterpret_cast<const char*>(value) : "<absent>";
  xmlFree(value);
  return text;
}

constexpr const char* kXsi = "http://www.w3.org/2001/XMLSchema-instance";

TEST(CSchemaDocument, SavesABuiltRootWithDeclarationNamespacesAndNoLocation) {
  CContentSchemaDocument document;
  document.SetRootElementName("PackageConfiguration", kNs);
  CPackageConfigurationType root = SmallConfiguration();
  const std::string text = document.SaveToString(root);
  // Searching backwards from position 0 can match only at the start, so this checks that the text
  // begins with the declaration.
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << text;
  EXPECT_NE(text.find("xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""), std::string::npos);
  EXPECT_NE(text.find("xmlns:Nerb=\"urn:schemas-corvane:nerb\""), std::string::npos);
  EXPECT_EQ(text.find("schemaLocation"), std::string::npos);

  auto reloaded = document.LoadFromMemory(text);
  xmlNodePtr element = xmlDocGetRootElement(reloaded->Get());
  EXPECT_STREQ(reinterpret_cast<const char*>(element->name), "PackageConfiguration");
  EXPECT_STREQ(reinterpret_cast<const char*>(element->ns->href), kNs);
  // Reads the code back through the class, which shows that the saved namespace and names are the
  // ones the class looks for.
  EXPECT_EQ(CPackageConfigurationType(reloaded).GetPackageCode().ToString(), "PKG");
}

TEST(CSchemaDocument, WritesTheSchemaLocationForTheRootNamespace) {
  // With a namespace the attribute holds a pair, the namespace and then the file; without one it
  // has another name and holds the file alone.
  struct Case {
    const char* ns;
    const char* attribute;
    const char* value;
  } cases[] = {
      {kNs, "schemaLocation", "urn:schemas-corvane:nerb nerb.xsd"},
      {"", "noNamespaceSchemaLocation", "nerb.xsd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attribute);
    CContentSchemaDocument document;
    document.SetRootElementName("PackageConfiguration", c.ns);
    document.SetSchemaLocation("nerb.xsd");
    CPackageConfigurationType root = SmallConfiguration();
    // The returned text is not needed. The call is made for its effect on the tree, where the
    // attribute is then looked up.
    document.SaveToString(root);
    EXPECT_EQ(Attribute(root.GetDocument(), kXsi, c.attribute), c.value);
  }
}

// A location that came with the document wins over the one set on the object, so old.xsd is still
// there after saving with new.xsd.
TEST(CSchemaDocument, KeepsTheLocationOfALoadedDocument) {
  CContentSchemaDocument document;
  auto doc = document.LoadFromMemory(
      "<PackageConfiguration xmlns='urn:schemas-corvane:nerb' xmlns:xsi='" + std::string(kXsi) +
      "' xsi:schemaLocation='urn:schemas-corvane:nerb old.xsd' Version='1'/>");
  document.SetRootElementName("PackageConfiguration", kNs);
  document.SetSchemaLocation("new.xsd");
  CPackageConfigurationType root(doc);
  document.SaveToString(root);
  EXPECT_EQ(Attribute(doc, kXsi, "schemaLocation"), "urn:schemas-corvane:nerb old.xsd");
}

TEST(CSchemaDocument, SavingTwiceWritesTheSameDocumentWithOneRoot) {
  ScratchFolder folder;
  CContentSchemaDocument document;
  document.SetRootElementName("PackageConfiguration", kNs);
  CPackageConfigurationType root = SmallConfiguration();
  document.Save(folder.File("a.xml"), root);
  document.Save(folder.File("b.xml"), root);
  EXPECT_EQ(ReadFile(folder.File("a.xml")), ReadFile(folder.File("b.xml")));
  auto doc = document.Load(folder.File("b.xml"));
  // A second save that added another root instead of reusing the first would leave a sibling here.
  EXPECT_EQ(xmlDocGetRootElement(doc->Get())->next, nullptr);
  // No file with .tmp in its name may remain in the folder after the two saves.
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
  }
}

TEST(CSchemaDocument, RefusesToSaveWithoutARootName) {
  ScratchFolder folder;
  CContentSchemaDocument document;
  CPackageConfigurationType root = SmallConfiguration();
  try {
    document.Save(folder.File("x.xml"), root);
    FAIL() << "expected CNodeException";
  } catch (const CNodeException& error) {
    EXPECT_EQ(error.GetMessage(), "Call SetRootElementName first");
  }
  // The refusal must not leave a file behind, not even an empty one.
  EXPECT_FALSE(std::filesystem::exists(folder.File("x.xml")));
}

TEST(CSchemaDocument, ReportsAnUnwritableFileAsADomError) {
  ScratchFolder folder;
  CContentSchemaDocument document;
  document.SetRootElementName("PackageConfiguration", kNs);
  CPackageConfigurationType root = SmallConfiguration();
  // The folder named missing does not exist, and saving is not expected to create it.
  EXPECT_THROW(document.Save(folder.File("missing/x.xml"), root), DomError);
}

TEST(CSchemaDocument, LoadFailsWithTheParserReasonOnlyForBrokenFiles) {
  ScratchFolder folder;
  // The undeclared prefix is an error of XML namespaces rather than of the basic grammar, and
  // loading must refuse it all the same.
  struct Case {
    const char* what;
    const char* bytes;
  } broken[] = {
      {"empty file", ""},
      {"unclosed element", "<PackageManifest>"},
      {"undeclared prefix", "<x:Root/>"},
      {"text only", "just text"},
  };
  CContentSchemaDocument document;
  for (const Case& c : broken) {
    SCOPED_TRACE(c.what);
    const std::string path = folder.File("broken.xml");
    std::ofstream(path, std::ios::binary) << c.bytes;
    try {
      document.Load(path);
      // Records the failure without leaving the test, so the remaining inputs are still tried.
      ADD_FAILURE() << "loaded";
    } catch (const CNodeException& error) {
      // The wording comes from the parser and may change with it, so only its presence is checked.
      EXPECT_EQ(error.GetCode(), 0);
      EXPECT_FALSE(error.GetMessage().empty());
    }
  }
  EXPECT_THROW(document.Load(folder.File("none.xml")), CNodeException);
  // Well-formed but not valid: loading does not validate.
  const std::string path = folder.File("invalid.xml");
  std::ofstream(path) << "<PackageManifest xmlns='urn:schemas-corvane:nerb'><Bogus/></PackageManifest>";
  EXPECT_NO_THROW(document.Load(path));
}

TEST(CSchemaDocument, NeverReadsExternalEntitiesOrDtds) {
  ScratchFolder folder;
  const std::string secret = folder.File("secret.txt");
  std::ofstream(secret) << "SECRET";
  // Three things reach outside or add content: an external DTD, an entity that points to a file,
  // and a default value for PackageCode. XML forbids external entities in attribute values, so
  // refusing the text is a correct outcome as well.
  const std::string text =
      "<!DOCTYPE PackageConfiguration SYSTEM 'http://192.0.2.1/nerb.dtd' [\n"
      "  <!ENTITY leak SYSTEM 'file://" + secret + "'>\n"
      "  <!ATTLIST PackageConfiguration PackageCode CDATA 'FROM-DTD'>\n"
      "]>\n"
      "<PackageConfiguration xmlns='urn:schemas-corvane:nerb' Version='&leak;'/>";
  CContentSchemaDocument document;
  try {
    auto doc = document.LoadFromMemory(text);
    CPackageConfigurationType root(doc);
    EXPECT_EQ(root.GetVersion().ToString().find("SECRET"), std::string::npos);
    EXPECT_FALSE(root.HasPackageCode()) << "DTD defaults are not attributes";
  } catch (const CNodeException&) {
    SUCCEED() << "refusing the document is as good";
  }
}

TEST(CSchemaDocument, RejectsEntityExpansionBombs) {
  std::string text = "<!DOCTYPE r [<!ENTITY a0 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx'>";
  // Each entity is ten references to the one before it, so a1 stands for ten copies of a0 and a11
  // for 10 to the power of 11. The document stays small while its expansion would not fit in
  // memory.
  for (int i = 1; i < 12; ++i) {
    text += "<!ENTITY a" + std::to_string(i) + " '";
    for (int k = 0; k < 10; ++k) {
      text += "&a" + std::to_string(i - 1) + ";";
    }
    text += "'>";
  }
  text += "]><PackageConfiguration xmlns='urn:schemas-corvane:nerb' Version='&a11;'/>";
  CContentSchemaDocument document;
  try {
    auto doc = document.LoadFromMemory(text);
    CPackageConfigurationType root(doc);
    // A parser may also stop expanding and still return a document, so the test passes if the
    // value stays below ten million bytes.
    EXPECT_LT(root.GetVersion().ToString().size(), 10000000u);
  } catch (const CNodeException&) {
    SUCCEED();
  }
}

TEST(CSchemaDocument, ValidatesAgainstTheBuiltInSchemaNotTheDocumentsOwn) {
  CContentSchemaDocument document;
  document.SetRootElementName("PackageConfiguration", kNs);
  // The location names another schema, yet the tree must pass, so the attribute has no say in what
  // is checked.
  document.SetSchemaLocation("http://192.0.2.1/hostile.xsd");
  CPackageConfigurationType valid = SmallConfiguration();
  EXPECT_NO_THROW(document.Validate(valid));

  CPackageConfigurationType missing;
  missing.AddVersion(CStringValue("1.0"));
  try {
    document.Validate(missing);
    FAIL() << "expected CNodeException";
  } catch (const CNodeException& error) {
    // The message has to name the absent attribute, so that a user can tell what to add.
    EXPECT_NE(error.GetMessage().find("PackageCode"), std::string::npos) << error.GetMessage();
  }
}

} // namespace
} // namespace schema
