// Element and attribute texts read in place, against what the DOM's own reads give.

#include "content/library/NodeTexts.h"

#include <libxml/parser.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace library {
namespace {

struct DocFree {
  void operator()(xmlDocPtr doc) const { xmlFreeDoc(doc); }
};
using ParsedDocument = std::unique_ptr<xmlDoc, DocFree>;

/// The tree libxml2 itself makes of `xml`, document type declarations included (the binding's
/// parser refuses those), so that the reads are checked against every kind of node.
ParsedDocument Parsed(const char* xml) {
  ParsedDocument doc(xmlReadMemory(xml, static_cast<int>(std::strlen(xml)), "test", nullptr, XML_PARSE_NONET));
  EXPECT_NE(doc, nullptr) << xml;
  return doc;
}

const xmlNode* RootOf(const ParsedDocument& document) { return xmlDocGetRootElement(document.get()); }

TEST(NodeTexts, ElementTextIsAllTheTextBelowTheElement) {
  struct Case {
    const char* xml;
    std::u16string text;
  };
  const Case cases[] = {
      {"<t>Alto Sax</t>", u"Alto Sax"},
      {"<t/>", u""},
      {"<t>B\xC3\xA4r &amp; Co</t>", u"B\u00E4r & Co"},
      {"<t><![CDATA[a<b]]></t>", u"a<b"},
      {"<t>one <b>two</b> three</t>", u"one two three"},
      {"<t><b>inner</b></t>", u"inner"},
      {"<!DOCTYPE t [<!ENTITY e \"ent\">]><t>x&e;y</t>", u"xenty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    const ParsedDocument document = Parsed(c.xml);
    EXPECT_EQ(ElementText(RootOf(document)), c.text);
  }
}

TEST(NodeTexts, PlainAttributeTextIsTheValueInNoNamespace) {
  struct Case {
    const char* xml;
    const char* name;
    std::optional<std::u16string> value;
  };
  const Case cases[] = {
      {"<t FileName=\"p1.xml\"/>", "FileName", u"p1.xml"},
      {"<t FileName=\"\"/>", "FileName", u""},
      {"<t File=\"a\" FileNameX=\"b\"/>", "FileName", std::nullopt},
      {"<t xmlns:o=\"urn:o\" o:FileName=\"other\" FileName=\"plain\"/>", "FileName", u"plain"},
      {"<t xmlns:o=\"urn:o\" o:FileName=\"other\"/>", "FileName", std::nullopt},
      {"<t FileName=\"B\xC3\xA4r&amp;&#x42;\"/>", "FileName", u"B\u00E4r&B"},
      {"<!DOCTYPE t [<!ATTLIST t FileName CDATA \"fixed.xml\">]><t/>", "FileName", u"fixed.xml"},
      {"<!DOCTYPE t [<!ENTITY e \"ent\">]><t FileName=\"x&e;y\"/>", "FileName", u"xenty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    const ParsedDocument document = Parsed(c.xml);
    EXPECT_EQ(PlainAttributeText(RootOf(document), c.name), c.value);
    // The comparison in place tells what comparing the text would, for the value itself, its
    // prefixes and extensions, and the other cases' values.
    const std::u16string_view others[] = {u"p1.xml", u"p1.xm", u"p1.xmlx", u"", u"plain", u"B\u00E4r&B",
                                          u"B\u00E4r&", u"fixed.xml", u"xenty"};
    for (const std::u16string_view other : others) {
      EXPECT_EQ(PlainAttributeIs(RootOf(document), c.name, other), c.value == other)
          << std::string(other.begin(), other.end());
    }
  }
}

} // namespace
} // namespace library
