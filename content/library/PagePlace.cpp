/*
 * Holds a place's URL and titles and files its numbers lazily, once per title, keeping them for
 * later calls.
 */
#include "content/library/PagePlace.h"

#include "content/library/LibraryText.h"

#include <utility>

namespace library {

PagePlace::PagePlace(std::u16string url, const std::u16string& title, const std::u16string& packageTitle)
    : m_url(std::move(url)),
      m_title(title),
      m_packageTitle(packageTitle),
      m_combined(CombineTitles(title, packageTitle)) {}

const std::u16string& PagePlace::TitleText(Title title) const {
  switch (title) {
    case Title::Own: return m_title;
    case Title::Package: return m_packageTitle;
    case Title::Combined: break;
  }
  return m_combined;
}

const PlaceNumbers& PagePlace::Numbers(Title title) {
  // The enumerator's value is the array index, so Title and the array's size must change together.
  std::optional<PlaceNumbers>& numbers = m_numbers[static_cast<std::size_t>(title)];
  if (!numbers) {
    // The first title files the URL as well; later ones reuse the numbers already filed and add
    // just their title.
    numbers = m_filed ? FileTitleAtPlace(*m_filed, TitleText(title)) : FilePlaceTexts(m_url, TitleText(title));
    m_filed = numbers;
  }
  return *numbers;
}

} // namespace library
