/*
 * Builds an XPath from a file name and an optional element code, selects the first match below the
 * summary, then climbs through parents until one has a Title child.
 */
#include "content/library/SummaryTitle.h"

#include "content/library/LibraryText.h"
#include "content/library/NerbElements.h"
#include "content/library/NodeTexts.h"
#include "content/navigation/XPathSteps.h"
#include "content/schema/XPathSelect.h"

namespace library {

std::u16string ChildText(xmlNodePtr node, const char* localName, bool* found) {
  xmlNodePtr child = FirstNerbChild(node, localName);
  if (found != nullptr) {
    *found = child != nullptr;
  }
  return child ? ElementText(child) : std::u16string();
}

std::u16string FindSummaryTitle(xmlNodePtr summary, const std::u16string& fileName,
                                const std::u16string& elementCode) {
  if (summary == nullptr) {
    return {};
  }
  // The names are quoted as XPath literals, so a name with an apostrophe is found too.
  std::string path = ".//Nerb:PageSummary[@FileName=" +
                     navigation::QuoteXPathLiteral(Utf8(fileName)) + "]";
  if (!elementCode.empty()) {
    path += "//Nerb:ElementSummary[@ElementCode=" +
            navigation::QuoteXPathLiteral(Utf8(elementCode)) + "]";
  }
  // An untitled element thus gets its page's title. The climb ends at the document node, which is
  // no element.
  for (xmlNodePtr node = schema::SelectSingleNode(summary, path);
       node != nullptr && node->type == XML_ELEMENT_NODE; node = node->parent) {
    bool found = false;
    std::u16string title = ChildText(node, "Title", &found);
    // Presence decides, not text: an empty Title child ends the climb and gives an empty title.
    if (found) {
      return title;
    }
  }
  return {};
}

} // namespace library
