// The library page's package rows (LibraryViewQueries::PopulateGroup) of 1,000, 10,000 and
// 100,000 packages: one group holding all of them, and the whole catalogue shown group by
// group (100 groups). Packages are in-memory objects with every property the rows read, so the
// figures are the cost of reading the properties and writing (and escaping) the rows; the
// package library's own lookups are not in them. Every figure is warm: the group list is
// cached before timing. The floor writes rows of the same fields from a plain array of the
// same packages' texts: the title, person and instrument HTML-escaped, the page, code and
// purchase address in their attributes (its html_bytes beside ours show how much it leaves out).
#include "bench/PeerRatios.h"

#include "content/pages/library/LibraryViewQueries.h"
#include "content/pages/library/tests/FakeLibraryContent.h"
#include "platform/com/WideText.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using pages::testing::FakeContentLibrary;
using pages::testing::GroupSpec;
using pages::testing::PackageFacts;

PackageFacts Package(int index) {
  const std::string n = std::to_string(index);
  PackageFacts facts;
  facts.guid = "{00000000-0000-0000-0000-" + std::string(12 - n.size(), '0') + n + "}";
  facts.code = "song_" + n;
  facts.title = "Prelude & Fugue No. " + n + " \"in C\"";
  facts.authors = std::vector<std::u16string>{u"J. S. Bach", u"Editor"};
  facts.artists = std::vector<std::u16string>{u"Artist"};
  facts.instruments = std::vector<std::u16string>{u"Piano"};
  facts.purchaseUrl = "https://shop.example/buy?code=song_" + n;
  facts.installed = index % 3 == 0;
  facts.purchased = index % 4 == 0;
  if (facts.installed) facts.firstPage = "x-nerb://package." + facts.guid + "/page1.html";
  return facts;
}

std::vector<GroupSpec> Groups(int packages, int groups) {
  std::vector<GroupSpec> list(static_cast<std::size_t>(groups));
  for (int i = 0; i < packages; ++i) {
    GroupSpec& group = list[static_cast<std::size_t>(i % groups)];
    group.name = "Group " + std::to_string(i % groups);
    group.packages.push_back(Package(i));
  }
  return list;
}

void PopulateGroups(benchmark::State& state) {
  const int packages = static_cast<int>(state.range(0)), groups = static_cast<int>(state.range(1));
  auto library = com::MakeObject<FakeContentLibrary>();
  library->queries["full_content"] = Groups(packages, groups);
  pages::LibraryViewQueries queries(com::ComPtr<ICrateshelfAccess>(library.Get()), pages::PackageDetailSources{});
  queries.CacheQuery("full_content");
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    for (int group = 0; group < groups; ++group) bytes += queries.PopulateGroup("full_content", group)->size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["html_bytes"] = static_cast<double>(bytes);
  state.SetItemsProcessed(state.iterations() * packages);
}

/// One package's texts as the rows need them, in UTF-8.
struct PlainRow {
  std::string title, person, instrument, page, code, purchaseUrl;
  bool installed, owned;
};

void AppendEscaped(std::string& html, const std::string& text) {
  for (const char c : text) {
    switch (c) {
      case '&': html += "&amp;"; break;
      case '<': html += "&lt;"; break;
      case '>': html += "&gt;"; break;
      case '"': html += "&quot;"; break;
      default: html += c;
    }
  }
}

/// A button's class and its four mouse handlers, as the rows' buttons carry them.
std::string ButtonAttributes(const std::string& kind) {
  const std::string c = "btn" + kind;
  return " class=\"" + c + "\" onMouseOver = \"this.className='" + c + " " + c + "over'\" onMouseDown=\"this.className='" +
         c + " " + c + "down'\" onMouseOut=\"this.className='" + c + "'\" onMouseUp=\"this.className='" + c + " " + c +
         "over'\"";
}

struct Buttons {
  std::string play = ButtonAttributes("play"), preview = ButtonAttributes("preview"), buy = ButtonAttributes("buy");
};

void AppendPlainRow(std::string& html, const PlainRow& p, long group, long row, const Buttons& buttons) {
  const std::string id = std::to_string(group) + "_" + std::to_string(row);
  html += row % 2 == 1 ? "<tr class = \"altrow\">" : "<tr class = \"\">";
  html += "<td class = \"contentCell\" id = \"trigger_" + id + "\" ><a href=\"#\" onclick=\"expandRow('" + id +
          "');return false;\">+</a></td><td title = \"";
  AppendEscaped(html, p.title);
  html += "\" class = \"contentCell\"><a href = \"";
  if (p.page.empty()) html += "javascript:OnPreviewUninstalled('" + p.code + "');";
  else AppendEscaped(html, p.page);
  html += "\" onMouseOver = \"javascript:setStyle('playpreview_btn_" + id + "', 'btnplay btnplayover')\" onMouseOut = "
          "\"javascript:setStyle('playpreview_btn_" + id + "', 'btnplay')\">";
  AppendEscaped(html, p.title);
  for (const std::string* text : {&p.person, &p.instrument}) {
    html += "</a></td><td title = \"";
    AppendEscaped(html, *text);
    html += "\" class = \"contentCell\">";
    AppendEscaped(html, *text);
  }
  html += "</td><td class = \"contentCell\"><a id = \"playpreview_btn_" + id + "\"";
  if (p.owned) {
    html += buttons.play + ">Play</a></td>";
  } else {
    html += (p.installed ? buttons.play : buttons.preview) + ">Preview</a><a href=\"javascript:addToCart('" + p.purchaseUrl +
            "');\"" + buttons.buy + ">Buy</a></td>";
  }
  html += "</tr><tr class = \"details\" id = \"detailsRow" + id + "\"><td colspan = \"6\"><div id = \"detailsDiv" + id +
          "\"></div></td></tr>";
}

/// The texts joined with commas, in UTF-8, as a row shows a list property.
std::string Joined(const std::vector<std::u16string>& texts) {
  std::string joined;
  for (const std::u16string& text : texts) joined += (joined.empty() ? "" : ", ") + com::ToUtf8(com::FromUtf16(text));
  return joined;
}

void PlainRows(benchmark::State& state) {
  const int packages = static_cast<int>(state.range(0)), groups = static_cast<int>(state.range(1));
  std::vector<std::vector<PlainRow>> rows;
  for (const GroupSpec& group : Groups(packages, groups)) {
    rows.emplace_back();
    for (const PackageFacts& f : group.packages)
      rows.back().push_back({f.title, Joined(*f.authors), Joined(*f.instruments), f.firstPage, f.code,
                             f.purchaseUrl, f.installed, f.purchased});
  }
  const Buttons buttons;
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    for (std::size_t group = 0; group < rows.size(); ++group) {
      std::string html;
      for (std::size_t row = 0; row < rows[group].size(); ++row)
        AppendPlainRow(html, rows[group][row], static_cast<long>(group), static_cast<long>(row), buttons);
      bytes += html.size();
    }
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["html_bytes"] = static_cast<double>(bytes);
  state.SetItemsProcessed(state.iterations() * packages);
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"packages", "groups"})->Unit(benchmark::kMillisecond);
  for (const int packages : {1000, 10000, 100000})
    for (const int groups : {1, 100}) b->Args({packages, groups});
}

} // namespace

BENCHMARK(PopulateGroups)->Name("PopulateGroup/ours")->Apply(Sizes);
BENCHMARK(PlainRows)->Name("PopulateGroup/floor:plain-rows")->Apply(Sizes);

int main(int argc, char** argv) { return bench::RunWithPeerRatios(argc, argv); }
