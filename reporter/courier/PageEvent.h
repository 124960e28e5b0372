#pragma once
// Page events: the small changes that the reporter's proxies and worker threads ask of the
// page shown. The view executes them on the UI thread in the order they were posted.

#include <string>

namespace courier {

struct PageEvent {
  enum class Kind {
    InsertText,       ///< `text` as the element's text (position 0), at its end (1) or start (2)
    InsertHtml,       ///< the same with `text` as HTML
    SetElementClass,  ///< `text` as the element's class
    NavigateResource, ///< load the page `id` of the program's own pages
    Quit,             ///< close the program's window
  };
  Kind kind = Kind::Quit;
  std::string id;    ///< element id, or page name
  std::string text;
  int position = 0;

  static PageEvent Text(std::string id, std::string text, int position) { return {Kind::InsertText, std::move(id), std::move(text), position}; }
  static PageEvent Html(std::string id, std::string html, int position) { return {Kind::InsertHtml, std::move(id), std::move(html), position}; }
  static PageEvent Class(std::string id, std::string name) { return {Kind::SetElementClass, std::move(id), std::move(name), 0}; }
  static PageEvent Navigate(std::string page) { return {Kind::NavigateResource, std::move(page), {}, 0}; }
  static PageEvent QuitEvent() { return {}; }
};

/// Where page events go. [any thread]
class PageEventSink {
 public:
  virtual ~PageEventSink() = default;
  virtual void Post(PageEvent event) = 0;
};

/// What a proxy sees of the page that hosts it: it posts events, and reads the form's fields
/// as the page reported them with its latest call. [UI thread, Post any thread]
class IPageHost : public PageEventSink {
 public:
  /// The value of the text input or text area `id`; empty when the page has none.
  virtual std::string InputValue(const std::string& id) const = 0;
  /// Whether `id` is a checked input.
  virtual bool IsChecked(const std::string& id) const = 0;
};

} // namespace courier
