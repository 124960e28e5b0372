// The loading of a store document from a stream, whatever size the stream tells and however
// little each of its reads returns, and finding a file's child by GUID.
#include "content/catalog/internal/CatalogXml.h"

#include "content/schema/XmlDocument.h"

#include "platform/com/tests/StreamStub.h"
#include "platform/storage/MemoryStream.h"

#include <gtest/gtest.h>

#include <libxml/tree.h>

#include <optional>
#include <string>

namespace catalog::internal {
namespace {

/// A stream over bytes whose Stat tells `toldSize` (fails when none) and whose reads return
/// at most `readLimit` bytes each.
class TellingStream final : public com::testing::StreamStub {
 public:
  TellingStream(const std::string& bytes, std::optional<ULONGLONG> toldSize, ULONG readLimit)
      : m_toldSize(toldSize), m_readLimit(readLimit) {
    storage::CreateMemoryStream(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                                m_inner.Put());
  }
  HRESULT Read(void* buffer, ULONG cb, ULONG* read) override {
    return m_inner->Read(buffer, std::min(cb, m_readLimit), read);
  }
  HRESULT Stat(STATSTG* statstg, DWORD) override {
    if (!m_toldSize) return E_NOTIMPL;
    *statstg = STATSTG();
    statstg->cbSize = *m_toldSize;
    return S_OK;
  }

 private:
  com::ComPtr<IStream> m_inner;
  std::optional<ULONGLONG> m_toldSize;
  ULONG m_readLimit;
};

/// A package list of `count` packages: some 200 KB at 3,000, more than three read pieces.
std::string PackageList(int count) {
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Nerb:PackageList xmlns:Nerb=\"urn:schemas-corvane:nerb\">";
  for (int n = 0; n < count; ++n) {
    text += "<Nerb:Package GUID=\"{" + std::to_string(n) + "}\"><Nerb:Title>Package number " + std::to_string(n) +
            "</Nerb:Title></Nerb:Package>";
  }
  return text + "</Nerb:PackageList>";
}

TEST(LoadDocument, ReadsTheWholeStreamWhateverSizeItTells) {
  const std::string text = PackageList(3000);
  struct Case {
    const char* name;
    std::optional<ULONGLONG> toldSize;
    ULONG readLimit;
  };
  const Case cases[] = {
      {"the true size", text.size(), 1u << 30},
      {"no size", std::nullopt, 1u << 30},
      {"a size too small", 100, 1u << 30},
      {"a size too large", text.size() * 3, 1u << 30},
      {"the true size, read 1,000 bytes at a time", text.size(), 1000},
      {"no size, read 70,000 bytes at a time", std::nullopt, 70000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    com::ComPtr<IStream> stream(com::MakeObject<TellingStream>(text, c.toldSize, c.readLimit).Get());
    const schema::XmlDocumentPtr document = LoadDocument(stream.Get(), "test");
    xmlNodePtr root = NerbRoot(*document, "PackageList");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(xmlChildElementCount(root), 3000u);
    EXPECT_NE(ChildWithGuid(root, "Package", "{2999}"), nullptr);
  }
}

TEST(ChildWithGuid, FindsTheChildWhoseGuidAttributeInNoNamespaceHasTheValue) {
  const schema::XmlDocumentPtr document = schema::XmlDocument::Parse(
      "<Nerb:PackageList xmlns:Nerb=\"urn:schemas-corvane:nerb\" xmlns:o=\"urn:o\">"
      "<Nerb:Package GUI=\"{1}\" GUIDX=\"{1}\" Guid=\"{1}\" o:GUID=\"{1}\" ID=\"a\"/>"
      "<Nerb:Package PackageCode=\"X\" GUID=\"{2}\"/>"
      "<Nerb:Summary GUID=\"{3}\"/><Nerb:Package GUID=\"{3}\"/>"
      "<Nerb:Package GUID=\"{4}&amp;\"/></Nerb:PackageList>",
      "test");
  xmlNodePtr root = NerbRoot(*document, "PackageList");
  ASSERT_NE(root, nullptr);
  struct Case {
    const char* guid;
    int position; // among the root's children, -1 for none
  };
  const Case cases[] = {
      {"{1}", -1}, {"{2}", 1}, {"{3}", 3}, {"{4}&", 4}, {"{4}", -1}, {"", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guid);
    xmlNodePtr expected = nullptr;
    if (c.position >= 0) {
      expected = root->children;
      for (int i = 0; i < c.position; ++i) expected = expected->next;
    }
    EXPECT_EQ(ChildWithGuid(root, "Package", c.guid), expected);
  }
}

TEST(AttributeText, ReadsAValueInPlaceOrCopiesOneOfSeveralNodes) {
  const schema::XmlDocumentPtr document = schema::XmlDocument::Parse(
      "<Nerb:Package xmlns:Nerb=\"urn:schemas-corvane:nerb\" xmlns:o=\"urn:o\""
      " o:Code=\"other\" PackageCodeX=\"longer\" PackageCode=\"P&amp;\" GUID=\"{1}\" Title=\"\"/>",
      "test");
  xmlNodePtr element = xmlDocGetRootElement(document->Get());
  ASSERT_NE(element, nullptr);
  // The package code's value made of two text nodes, as a tree built by hand may hold it.
  xmlAttrPtr code = xmlHasNsProp(element, BAD_CAST "PackageCode", nullptr);
  ASSERT_NE(code, nullptr);
  xmlNodePtr tail = xmlNewDocText(document->Get(), BAD_CAST "Q");
  tail->parent = reinterpret_cast<xmlNodePtr>(code);
  tail->prev = code->children;
  code->children->next = code->last = tail;
  struct Case {
    const char* name;
    std::optional<std::string> value; // none: no such attribute
    bool inPlace;
  };
  const Case cases[] = {
      {"GUID", "{1}", true},
      // A value of several nodes is put together in a copy.
      {"PackageCode", "P&Q", false},
      {"Title", "", true},
      // Only an attribute in no namespace counts, and only one of exactly that name.
      {"Code", std::nullopt, false},
      {"Package", std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<std::string> copied;
    const std::optional<std::string_view> text = AttributeText(element, c.name, copied);
    ASSERT_EQ(text.has_value(), c.value.has_value());
    if (text) {
      EXPECT_EQ(*text, *c.value);
      EXPECT_EQ(copied.has_value(), !c.inPlace);
    }
  }
}

TEST(ChildWithGuid, SearchesOnFromTheChildAfterTheOneGivenAndRoundToIt) {
  // Children 0 to 4, GUIDs {0} to {4}; a package of another list stands for a node that is no
  // child of this one.
  const schema::XmlDocumentPtr document = schema::XmlDocument::Parse(
      "<Nerb:Lists xmlns:Nerb=\"urn:schemas-corvane:nerb\"><Nerb:PackageList>"
      "<Nerb:Package GUID=\"{0}\"/><Nerb:Package GUID=\"{1}\"/><Nerb:Package GUID=\"{2}\"/>"
      "<Nerb:Package GUID=\"{3}\"/><Nerb:Package GUID=\"{4}\"/></Nerb:PackageList>"
      "<Nerb:PackageList><Nerb:Package GUID=\"{9}\"/></Nerb:PackageList></Nerb:Lists>",
      "test");
  xmlNodePtr lists = NerbRoot(*document, "Lists");
  ASSERT_NE(lists, nullptr);
  xmlNodePtr root = lists->children;
  const auto child = [&](int position) {
    xmlNodePtr node = root->children;
    for (int i = 0; i < position; ++i) node = node->next;
    return node;
  };
  xmlNodePtr stranger = root->next->children;
  struct Case {
    const char* name;
    xmlNodePtr after;
    const char* guid;
    int position; // -1 for none
  };
  const Case cases[] = {
      {"the next child", child(1), "{2}", 2},
      {"a later child", child(0), "{4}", 4},
      {"an earlier child, round past the last", child(3), "{1}", 1},
      {"the first child, after the last", child(4), "{0}", 0},
      {"the child given itself, round to it", child(2), "{2}", 2},
      {"no child, after the last", child(4), "{7}", -1},
      {"no child, after the first", child(0), "{7}", -1},
      {"after a node of another parent", stranger, "{3}", 3},
      {"only in the other parent", child(1), "{9}", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ChildWithGuid(root, "Package", c.guid, c.after), c.position < 0 ? nullptr : child(c.position));
  }
}

} // namespace
} // namespace catalog::internal
