#include "content/pages/library/PageElement.h"

#include "content/navigation/BstrText.h"
#include "content/pages/library/MarkupEscape.h"

namespace pages {

namespace {

std::string Quoted(const std::string& text) { return "\"" + EscapeScriptString(text) + "\""; }

} // namespace

std::optional<PageElement> PageElement::Find(IHtmlDocument& document, const std::string& id) {
  PageElement element(com::ComPtr<IHtmlDocument>(&document), id);
  const std::optional<std::string> found = element.Run("return true;");
  if (found != "true") return std::nullopt;
  return element;
}

std::optional<std::string> PageElement::Run(const std::string& body, const std::string& a, const std::string& b) const {
  const std::string script = "(function (id, a, b) { var e = document.getElementById(id); if (!e) return false; " + body +
                             " })(" + Quoted(m_id) + ", " + Quoted(a) + ", " + Quoted(b) + ")";
  navigation::OwnedBstr answer;
  if (FAILED(m_document->RunScript(navigation::OwnedBstr(script).Get(), answer.Out()))) return std::nullopt;
  return answer.Text();
}

std::string PageElement::Style(const std::string& property) const {
  return Run("return String(e.style[a] || '');", property).value_or("");
}

void PageElement::SetStyle(const std::string& property, const std::string& value) {
  Run("e.style[a] = b; return true;", property, value);
}

void PageElement::SetInnerHtml(const std::string& html) { Run("e.innerHTML = a; return true;", html); }

void PageElement::SetHtmlVisible(const std::string& html) {
  Run("e.innerHTML = a; e.style.visibility = 'visible'; return true;", html);
}

} // namespace pages
