#pragma once
// A keyword of one place as the extraction files it: its lower-cased text and the numbers of
// the place. Indexes that hold the text already merge the place by number; the keyword object
// is made only when an index files the text new, and every index that files it new then
// shares that one object, as they share any object filed in more than one index. The text is
// a view: the extraction lower-cases every word into one buffer, and a string is made only
// for a text filed new. [one thread at a time]

#include "content/library/CKeywordObject.h"

#include <string_view>

namespace library {

class PlaceKeyword {
 public:
  /// `text` must be lower-cased already and outlive the keyword.
  PlaceKeyword(std::u16string_view text, const PlaceNumbers& place) : m_text(text), m_place(place) {}

  std::u16string_view Text() const { return m_text; }
  const PlaceNumbers& Place() const { return m_place; }
  /// The keyword object of the text with the one place, made on the first call.
  const com::ComPtr<CKeywordObject>& Object() {
    if (!m_object) {
      m_object = CKeywordObject::CreateWithText(m_text);
      m_object->Record().AddPlace(m_place);
    }
    return m_object;
  }
  /// Whether `object` is the one Object made.
  bool IsObject(const CKeywordObject* object) const { return m_object && m_object.Get() == object; }

 private:
  std::u16string_view m_text;
  PlaceNumbers m_place;
  com::ComPtr<CKeywordObject> m_object;
};

} // namespace library
