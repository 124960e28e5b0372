/*
 * Turns a song's raw meta events into header texts, keys, a default capo and the four items of
 * song information. One classifier looks at an event's data, and both passes over the event list
 * rely on its length checks before they read fixed byte positions. InterpretEvents fills
 * everything but the tags and ReadSongTags fills just the tags; neither touches the other's part,
 * so they may run in either order on the same SongTexts. BuildSongInformation reads what both left
 * there and has to come after them.
 */
#include "plugins/lyrics/SongTexts.h"

#include "plugins/lyrics/CodePageText.h"
#include "shared/chords/ChordTexts.h"

#include <cctype>

namespace lyrics {

namespace {

// A text shorter than the prefix needs no check of its own: substr stops at the end of the text
// and the comparison then fails.
bool SongTextsStartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  // The casts keep bytes from 0x80 up, common in code page 932 text, from reaching tolower as
  // negative values, for which its result is undefined.
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) !=
        std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && StartsWithNoCase(a, b);
}

// Bytes of data, meta type included, that each kind needs before its fields can be read.
constexpr std::size_t kKeyEventSize = 3;
// The type byte, the three bytes that ClassifyData tests after it and four chord bytes: 1 + 3 + 4.
constexpr std::size_t kChordEventSize = 8;
constexpr std::size_t kGuitarEventSize = 7;
// The last byte that kGuitarEventSize guarantees, so the two constants have to change together.
constexpr std::size_t kGuitarCapoByte = 6;

EventKind ClassifyData(std::string_view data) {
  if (data.empty()) return EventKind::Ignored;
  const std::string_view text = data.substr(1);
  switch (static_cast<std::uint8_t>(data[0])) {
    case 0x01:
      if (SongTextsStartsWith(text, "Kvhd")) return EventKind::SongHeader;
      if (SongTextsStartsWith(text, "Kvln")) return EventKind::LyricInfo;
      return EventKind::Text;
    case 0x03: return EventKind::TrackName;
    case 0x05: return EventKind::Lyric;
    case 0x07:
      if (SongTextsStartsWith(text, "$")) return EventKind::LyricCue;
      if (SongTextsStartsWith(text, "&")) return EventKind::VoiceCue;
      return EventKind::Ignored;
    case 0x59: return data.size() >= kKeyEventSize ? EventKind::KeySignature : EventKind::Ignored;
    case 0x7F:
      // The length test comes first, so bytes 1 to 3 exist when they are compared here and below.
      if (data.size() < 4 || static_cast<std::uint8_t>(data[1]) != 0x43 ||
          static_cast<std::uint8_t>(data[2]) != 0x7B)
        return EventKind::Ignored;
      if (static_cast<std::uint8_t>(data[3]) == 0x01)
        return data.size() >= kChordEventSize ? EventKind::Chord : EventKind::Ignored;
      if (static_cast<std::uint8_t>(data[3]) == 0x10)
        return data.size() >= kGuitarEventSize ? EventKind::GuitarInfo : EventKind::Ignored;
      return EventKind::Ignored;
    default: return EventKind::Ignored;
  }
}

// Overwrites the fields of `fields` (sized `count`) that `text` has.
void FillFields(std::vector<std::string>& fields, std::string_view text, std::size_t count) {
  const std::vector<std::string> read = SplitFields(text, count);
  fields.resize(count);
  // Counts the fields the text really has, since SplitFields pads its result to `count`: "Kvln:a"
  // has two, so fields 2 to 7 keep what an earlier text gave, while "Kvln::b" does overwrite field
  // 1 with an empty string.
  std::size_t present = 1;
  for (std::size_t i = 0; i < text.size(); ++i) present += text[i] == ':';
  for (std::size_t i = 0; i < count && i < present; ++i) fields[i] = read[i];
}

// The static empty string lets this return a reference for a missing field too, as when no header
// or cue was seen and the vector is empty.
const std::string& Field(const std::vector<std::string>& fields, std::size_t index) {
  static const std::string empty;
  return index < fields.size() ? fields[index] : empty;
}

// The first source that occurred of lyric information, tags and the last resort.
std::string Pick(const SongTexts& t, std::size_t infoField, SongTag tag, const std::string& last,
                 bool haveLast) {
  // FillFields leaves the vector non-empty after one such text, so emptiness means none occurred.
  // An empty field still wins here: after a bare "Kvln" the title is empty even if a tag names
  // one.
  if (!t.lyricInfo.empty()) return Field(t.lyricInfo, infoField);
  if (t.haveTags) return t.tags[tag];
  return haveLast ? last : std::string();
}

} // namespace

EventKind ClassifyEvent(const tagMPEVENT& event) {
  if (!(event.eStatus & MPMETA) || !event.pData) return EventKind::Ignored;
  return ClassifyData({reinterpret_cast<const char*>(event.pData), event.dwSize});
}

EventKind ClassifyItem(const SONGEVENTITEM& item) {
  if (!(item.event.eStatus & MPMETA)) return EventKind::Ignored;
  return ClassifyData(item.Data());
}

std::vector<std::string> SplitFields(std::string_view text, std::size_t count) {
  std::vector<std::string> fields(count);
  std::size_t field = 0;
  std::size_t begin = 0;
  while (field < count) {
    const std::size_t colon = text.find(':', begin);
    fields[field++] = std::string(text.substr(begin, colon == std::string_view::npos ? text.npos : colon - begin));
    if (colon == std::string_view::npos) break;
    // After a final colon `begin` equals the text's size, which find and substr both accept, so
    // the field after it comes out empty.
    begin = colon + 1;
  }
  return fields;
}

int LyricChannelOfCue(std::string_view cueText) {
  std::string list = SplitFields(cueText, 2)[1];
  list = list.substr(0, list.find(','));
  // Two digits at most keep `n` below 100. "$:3,5" leaves "3" and gives channel 2; "0" and "33"
  // pass this test and fail the range test at the end.
  if (list.empty() || list.size() > 2) return -1;
  int n = 0;
  for (char c : list) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n >= 1 && n <= 32 ? n - 1 : -1;
}

std::string SongTexts::InformationLanguage() const {
  if (!lyricInfo.empty()) return Field(lyricInfo, 1);
  if (haveTags) return tags[kTagLanguage];
  return {};
}

std::string SongTexts::LyricLanguage() const { return Field(lyricCue, 3); }

bool InterpretEvents(const CSongEventList& events, SongTexts& texts) {
  texts.keys.Clear();
  texts.songHeader.clear();
  texts.lyricInfo.clear();
  texts.lyricCue.clear();
  // The track name starts over with each pass, so the title's last resort comes from this list
  // alone.
  texts.haveTrackName = false;
  texts.firstTrackName.clear();
  // Speaks for this pass alone, while `guitarInfoSeen` may still be set from an earlier one.
  bool guitarBefore = false;
  for (std::size_t i = 0; i < events.GetCount(); ++i) {
    const SONGEVENTITEM& item = *events.GetAt(i);
    const std::string_view data = item.Data();
    switch (ClassifyItem(item)) {
      case EventKind::SongHeader: FillFields(texts.songHeader, item.Text(), 13); break;
      case EventKind::LyricInfo: FillFields(texts.lyricInfo, item.Text(), 8); break;
      case EventKind::LyricCue: FillFields(texts.lyricCue, item.Text(), 4); break;
      case EventKind::TrackName:
        if (!texts.haveTrackName) texts.firstTrackName = std::string(item.Text());
        texts.haveTrackName = true;
        break;
      case EventKind::GuitarInfo:
        texts.guitarInfoSeen = guitarBefore = true;
        texts.defaultCapo = static_cast<std::uint8_t>(data[kGuitarCapoByte]);
        break;
      case EventKind::KeySignature: {
        chords::KeySignature key;
        chords::DecodeKeyEvent(key, reinterpret_cast<const std::uint8_t*>(data.data()) + 1,
                               data.size() - 1);
        texts.keys.Add(item.time, key);
        // A guitar event earlier in the list keeps its capo; one that comes later overwrites the
        // value set here.
        if (item.time == 0 && !guitarBefore) {
          // Signed, because flats are negative: the byte 0xFD stands for three flats, -3.
          const auto sharps = static_cast<std::int8_t>(data[1]);
          texts.defaultCapo = chords::DefaultCapo(sharps, data[2] != 0);
        }
        break;
      }
      default: break;
    }
  }
  // The guitar byte is stored raw and may be as high as 255, so the range is enforced once, after
  // the loop. With no event that sets the capo, the value from an earlier pass stays.
  texts.defaultCapo = Modulo12(texts.defaultCapo);
  return events.GetCount() != 0;
}

void ReadSongTags(const CSongEventList& events, SongTexts& texts) {
  texts.tags = {};
  texts.haveTags = false;
  // The position in this array is the SongTag index used to store the value, so its order must
  // follow the enum.
  static constexpr std::string_view kPrefixes[kTagCount] = {"{@", "{#title=", "{#composer=",
                                                            "{#lyrics=", "{#artist="};
  for (std::size_t i = 0; i < events.GetCount(); ++i) {
    const SONGEVENTITEM& item = *events.GetAt(i);
    const EventKind kind = ClassifyItem(item);
    const std::string_view text = item.Text();
    const bool tag = (kind == EventKind::Lyric && SongTextsStartsWith(text, "{#")) ||
                     (kind != EventKind::Ignored && SongTextsStartsWith(text, "{@"));
    if (!tag) {
      // Other kinds of event are passed over, and just a plain lyric ends the search, so a "{#"
      // among the sung words is not read as a tag.
      if (kind == EventKind::Lyric) break;
      continue;
    }
    for (int t = 0; t < kTagCount; ++t) {
      if (!StartsWithNoCase(text, kPrefixes[t])) continue;
      std::string_view value = text.substr(kPrefixes[t].size());
      // remove_suffix on an empty view is undefined, hence the test. "{@latin}" leaves "latin",
      // which is stored as "L1"; a repeated tag replaces the earlier value.
      if (!value.empty()) value.remove_suffix(1);
      texts.tags[t] = t == kTagLanguage && EqualsNoCase(value, "Latin") ? "L1" : std::string(value);
      texts.haveTags = true;
    }
  }
}

SongInformation BuildSongInformation(const SongTexts& t, int infoCodePage) {
  const bool header = !t.songHeader.empty();
  SongInformation info;
  // The two header texts number their fields differently: the composer is field 3 of the lyric
  // information but field 7 of the song header.
  info.title = Pick(t, 2, kTagTitle, t.firstTrackName, t.haveTrackName);
  info.performer = Pick(t, 6, kTagPerformer, Field(t.songHeader, 10), header);
  info.lyricist = Pick(t, 4, kTagLyricist, Field(t.songHeader, 8), header);
  info.composer = Pick(t, 3, kTagComposer, Field(t.songHeader, 7), header);
  if (infoCodePage == kCodePageWestern) {
    info.lyricist = "Lyricist: " + info.lyricist;
    info.composer = "Composer: " + info.composer;
  } else if (infoCodePage == kCodePageJapanese) {
    info.lyricist = "\x8D\xEC\x8E\x8C: " + info.lyricist;  // 作詞 in code page 932
    info.composer = "\x8D\xEC\x8B\xC8: " + info.composer;  // 作曲 in code page 932
  }
  return info;
}

} // namespace lyrics
