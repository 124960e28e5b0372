#include "content/pages/library/PackageRowHtml.h"

#include "content/pages/library/MarkupEscape.h"
#include "shared/markup/HtmlEscape.h"

#include <charconv>
#include <initializer_list>
#include <string_view>

namespace pages {

namespace {

constexpr char kInstalledButton[] =
    " class=\"btnplay\" onMouseOver = \"this.className='btnplay btnplayover'\" onMouseDown=\"this.className='btnplay "
    "btnplaydown'\" onMouseOut=\"this.className='btnplay'\" onMouseUp=\"this.className='btnplay btnplayover'\"";
constexpr char kUninstalledPlayButton[] =
    "class=\"btnPlayUninstalled\" onMouseOver = \"this.className='btnPlayUninstalled btnPlayUninstalledover'\" "
    "onMouseDown=\"this.className='btnPlayUninstalled btnPlayUninstalleddown'\" "
    "onMouseOut=\"this.className='btnPlayUninstalled'\" onMouseUp=\"this.className='btnPlayUninstalled "
    "btnPlayUninstalledover'\"";
constexpr char kPreviewButton[] =
    "class=\"btnpreview\" onMouseOver = \"this.className='btnpreview btnpreviewover'\" "
    "onMouseDown=\"this.className='btnpreview btnpreviewdown'\" onMouseOut=\"this.className='btnpreview'\" "
    "onMouseUp=\"this.className='btnpreview btnpreviewover'\"";
constexpr char kBuyButton[] =
    "class=\"btnbuy\" onMouseOver = \"this.className='btnbuy btnbuyover'\" onMouseDown=\"this.className='btnbuy "
    "btnbuydown'\" onMouseOut=\"this.className='btnbuy'\" onMouseUp=\"this.className='btnbuy btnbuyover'\"";

constexpr char kExpandIcon[] =
    "<img src=\"x-nerblib://navigator/library_iconexpand.gif\" width=\"13\" height=\"12\" border=\"0\" "
    "class=\"expandicon\">";
constexpr char kCloseIcon[] =
    "<img src=\"x-nerblib://navigator/library_iconclose.gif\" width=\"13\" height=\"12\" border=\"0\" "
    "class=\"expandicon\">";

/// Reads "<prefix><decimal>" at `at`; false when the text differs.
bool ReadNumberAfter(std::string_view text, std::string_view prefix, std::size_t& at, long& value) {
  if (text.substr(at, prefix.size()) != prefix) return false;
  at += prefix.size();
  const char* begin = text.data() + at;
  const auto [end, error] = std::from_chars(begin, text.data() + text.size(), value);
  if (error != std::errc()) return false;
  at += static_cast<std::size_t>(end - begin);
  return true;
}

void Append(std::string& html, std::initializer_list<std::string_view> pieces) {
  for (const std::string_view piece : pieces) html.append(piece);
}

} // namespace

std::string RowId(long group, long row) { return "group" + std::to_string(group) + "row" + std::to_string(row); }

bool ParseRowId(const std::string& rowId, long& group, long& row) {
  std::size_t at = 0;
  return ReadNumberAfter(rowId, "group", at, group) && ReadNumberAfter(rowId, "row", at, row);
}

std::string RowExpandLink(const std::string& rowId, bool collapsed) {
  return "<a href=\"#\" title = \"" + std::string(collapsed ? "Show details" : "Hide details") +
         "\" onclick=\"expandRow('" + rowId + "');return false;\">" + (collapsed ? kExpandIcon : kCloseIcon) + "</a>";
}

void AppendPackageRows(const PackageRowValues& package, long group, long row, std::string& html) {
  const std::string rowId = RowId(group, row);
  const std::string btn = "playpreview_btn_" + rowId;
  const std::string_view kind = !package.installed ? (package.owned ? "PlayUninstalled" : "preview") : "play";
  const std::string title = markup::EscapeHtml(package.title);
  const std::string person = markup::EscapeHtml(package.person);
  const std::string instrument = markup::EscapeHtml(package.instrument);
  // The code and the purchase address go into quoted script strings inside attributes.
  const std::string previewScript = "javascript:OnPreviewUninstalled('" + EscapeScriptInAttribute(package.code) + "');";
  const std::string page = package.firstPage.empty() ? previewScript : markup::EscapeHtml(package.firstPage);
  const std::string_view playButton = package.installed ? kInstalledButton : kUninstalledPlayButton;
  const std::string_view previewButton = package.installed ? kInstalledButton : kPreviewButton;

  // Pieces are appended one by one: a group of thousands of rows builds no temporaries.
  Append(html, {"<tr class = \"", row % 2 == 1 ? "altrow" : "", "\">"});
  Append(html, {"<td class = \"contentCell\" id = \"trigger_", rowId, "\" >", RowExpandLink(rowId, true), "</td>"});
  Append(html, {"<td title = \"", title, "\" class = \"contentCell\"><a href = \"", page, "\"",
                " onMouseOver = \"javascript:setStyle('", btn, "', 'btn", kind, " btn", kind, "over')\"",
                " onMouseOut =\t \"javascript:setStyle('", btn, "', 'btn", kind, "')\">", title, "</a></td>"});
  Append(html, {"<td title = \"", person, "\" class = \"contentCell\">", person, "</td>"});
  Append(html, {"<td title = \"", instrument, "\" class = \"contentCell\">", instrument, "</td>"});
  if (package.owned) {
    Append(html, {"<td class = \"contentCell\">\t<a id = \"", btn, "\" href=\"", page, "\"", playButton, ">Play</a></td>"});
  } else {
    Append(html, {"<td class = \"contentCell\" >\t<a id = \"", btn, "\" href=\"", package.installed ? page : previewScript,
                  "\" style = \"width:64px\" ", previewButton, ">Preview</a>", "\t<a href=\"javascript:addToCart('",
                  EscapeScriptInAttribute(package.purchaseUrl), "');\" ", kBuyButton, ">Buy</a></td>"});
  }
  Append(html, {"</tr><tr class = \"details\" id = \"detailsRow", rowId, "\" style = \"display:none;height:100%\">",
                "<td colspan = \"6\"><div id = \"detailsDiv", rowId, "\"></div></td></tr>"});
}

} // namespace pages
