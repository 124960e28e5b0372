#pragma once
// One place of a package (a titled page, or an element of one) as the keyword extraction files
// it: its URL and the three titles its keywords are filed under, the place's own title, the
// package title and the two combined (CombineTitles). The numbers of the place under a title
// are found or added in the shared table when a keyword first asks for them, in the order
// asked: the table grows as it would by filing each keyword's place on its own, and the
// place's texts are looked up once per title instead of once per keyword. [one thread]

#include "content/library/CKeyword.h"

#include <array>
#include <optional>
#include <string>
#include <utility>

namespace library {

class PagePlace {
 public:
  enum class Title { Own, Package, Combined };

  /// The place at `url` with its own title and the package's; both must outlive the place.
  PagePlace(std::u16string url, const std::u16string& title, const std::u16string& packageTitle);

  const std::u16string& Url() const { return m_url; }
  /// The text of the title.
  const std::u16string& TitleText(Title title) const;
  /// The numbers of the place under the title, filed on the first call.
  const PlaceNumbers& Numbers(Title title);
  /// False on the first call, true after: the book and public-domain words a package's
  /// classified keywords bring file the same place each time, and filing them again would
  /// change nothing.
  bool KindWordsFiled() { return std::exchange(m_kindWordsFiled, true); }

 private:
  std::u16string m_url;
  const std::u16string& m_title;
  const std::u16string& m_packageTitle;
  std::u16string m_combined;
  std::array<std::optional<PlaceNumbers>, 3> m_numbers;
  // The numbers filed first: the URL and page of the later titles.
  std::optional<PlaceNumbers> m_filed;
  bool m_kindWordsFiled = false;
};

} // namespace library
