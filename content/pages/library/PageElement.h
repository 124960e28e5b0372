#pragma once
// An element of the page an HTML view shows, found by its id and changed through page
// script: its inner HTML and its inline style. Ids and values reach the script as quoted
// strings, never as script text. Each call waits (a bounded time) for the page. [UI thread]

#include "content/pathwarden/IHtmlDocument.h"
#include "platform/com/ComPtr.h"

#include <optional>
#include <string>
#include <utility>

namespace pages {

class PageElement {
 public:
  /// The element `id` of `document`; none when the page has none or does not answer.
  static std::optional<PageElement> Find(IHtmlDocument& document, const std::string& id);

  /// The inline style property `property` ("display", "float" ...); empty when unset.
  std::string Style(const std::string& property) const;
  void SetStyle(const std::string& property, const std::string& value);
  void SetInnerHtml(const std::string& html);
  /// Sets the inner HTML, then makes the element visible (style visibility "visible").
  void SetHtmlVisible(const std::string& html);

 private:
  PageElement(com::ComPtr<IHtmlDocument> document, std::string id) : m_document(std::move(document)), m_id(std::move(id)) {}
  /// Runs `body` with `e` the element and `a`, `b` the two values; the script's answer.
  std::optional<std::string> Run(const std::string& body, const std::string& a = {}, const std::string& b = {}) const;

  com::ComPtr<IHtmlDocument> m_document;
  std::string m_id;
};

} // namespace pages
