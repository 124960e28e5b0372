#pragma once
// What the lyrics tests share: song event lists built from meta events, and fakes of the
// element source, the font enumeration and the text measuring.

#include "plugins/lyrics/CFontCandidateList.h"
#include "plugins/lyrics/CLyricElementList.h"
#include "plugins/lyrics/CSongEventList.h"
#include "plugins/lyrics/ChordDisplay.h"
#include "plugins/lyrics/ITextMeasure.h"

#include <map>
#include <string>
#include <vector>

namespace lyricstest {

/// A meta event's data: the meta type, then `body`.
inline std::string MetaData(std::uint8_t type, const std::string& body) {
  return std::string(1, static_cast<char>(type)) + body;
}

/// The data of a chord event with the four chord bytes.
inline std::string ChordData(std::uint8_t root, std::uint8_t type, std::uint8_t bass = 0x7F,
                             std::uint8_t bassType = 0x7F) {
  return std::string("\x7F\x43\x7B\x01", 4) + static_cast<char>(root) + static_cast<char>(type) +
         static_cast<char>(bass) + static_cast<char>(bassType);
}

/// Adds a meta event whose data is `data` at `time` (block start 0) with ids 1, 1, n.
inline void AddMeta(lyrics::CSongEventList& list, std::int64_t time, const std::string& data) {
  tagMPEVENT event{};
  event.eStatus = MPMETA;
  event.rtTime = time;
  event.eTimeFormat = MPTIME_MUSIC;
  event.dwSize = static_cast<DWORD>(data.size());
  event.pData = reinterpret_cast<BYTE*>(const_cast<char*>(data.data()));
  list.AddEvent(1, 1, static_cast<DWORD>(list.GetCount() + 1), event, 0);
}

inline void AddLyric(lyrics::CSongEventList& list, std::int64_t time, const std::string& text) {
  AddMeta(list, time, MetaData(0x05, text));
}

/// The document's side of the element list: a code page and chords named in C major.
class FakeElementSource final : public lyrics::ILyricElementSource {
 public:
  explicit FakeElementSource(int codePage = 1252) : codePage(codePage) {}
  int LyricCodePage() const override { return codePage; }
  std::string ChordNameAt(std::int64_t time, std::string_view data) const override {
    chords::ChordSymbol chord;
    if (!lyrics::TransposeChordForDisplay(keys, time, data, shift, chord)) return {};
    return lyrics::FormatChordName(chord);
  }
  int codePage;
  lyrics::KeyList keys;
  lyrics::ChordShift shift;
};

/// Text measuring with fixed widths per byte and role; heights are the requested character
/// heights.
class FakeTextMeasure final : public lyrics::ITextMeasure {
 public:
  bool CreateRoleFont(lyrics::FontRole role, const lyrics::LogFont& font) override {
    if (refuse) return false;
    fonts[role] = font;
    return true;
  }
  int TextHeight(lyrics::FontRole role) const override {
    const auto it = fonts.find(role);
    return it == fonts.end() ? 0 : -it->second.height;
  }
  int TextWidth(lyrics::FontRole role, std::string_view bytes) const override {
    const auto it = byteWidth.find(role);
    return static_cast<int>(bytes.size()) * (it == byteWidth.end() ? 10 : it->second);
  }
  std::map<lyrics::FontRole, lyrics::LogFont> fonts;
  std::map<lyrics::FontRole, int> byteWidth{{lyrics::FontRole::Lyric, 10},
                                            {lyrics::FontRole::Ruby, 5},
                                            {lyrics::FontRole::Chord, 8}};
  bool refuse = false;
};

/// A font enumeration over a fixed list.
class FakeFontEnumerator final : public lyrics::IFontEnumerator {
 public:
  bool EnumerateFonts(lyrics::CFontCandidateList& list) override {
    if (!available) return false;
    for (const auto& c : fonts) list.AddFont(c.font, c.fontType);
    return true;
  }
  /// Adds a font of `charSet` named `face` (TrueType unless `type` says otherwise).
  void Add(std::uint8_t charSet, const std::string& face, std::uint32_t type = lyrics::kTrueTypeFontType) {
    lyrics::FONTCANDIDATE c;
    c.fontType = type;
    c.font.charSet = charSet;
    c.font.faceName = face;
    fonts.push_back(c);
  }
  std::vector<lyrics::FONTCANDIDATE> fonts;
  bool available = true;
};

/// The elements as one line of text: words as they stand, "/" break, "%" mark, "TAB", "_"
/// space, "__" wide space, "c:x" single character, "r:x@n" ruby of word n, "[x]" chord.
inline std::string Describe(const lyrics::CLyricElementList& list) {
  std::string out;
  for (std::size_t i = 0; i < list.GetCount(); ++i) {
    const lyrics::LYRICELEMENT& e = *list.GetAt(i);
    if (!out.empty()) out += ' ';
    if (e.type == lyrics::kElementChord) out += "[" + e.text + "]";
    else if (e.type == lyrics::kElementRuby) out += "r:" + e.text + "@" + std::to_string(e.baseLink);
    else switch (e.controlKind) {
        case lyrics::kControlBreak: out += "/"; break;
        case lyrics::kControlWrapMark: out += "%"; break;
        case lyrics::kControlTab: out += "TAB"; break;
        case lyrics::kControlSpace: out += "_"; break;
        case lyrics::kControlWideSpace: out += "__"; break;
        case lyrics::kControlSingleChar: out += "c:" + e.text; break;
        default: out += e.text;
      }
  }
  return out;
}

} // namespace lyricstest
