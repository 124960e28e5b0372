/*
 * Supplies the tag dialog's genre names and default values and packs a finished tag into the 128
 * bytes of ID3 version 1.1. The genre table ties the parts together: a genre's index there is both
 * the number Id3GenreText shows and the byte Id3v1Bytes writes. Nothing here changes shared state,
 * and limits are applied only while packing, so an Id3Tag may hold longer texts or larger numbers
 * until then.
 */
#include "views/model/dialogs/Id3Tag.h"

#include <algorithm>

#include <ctime>

namespace views {

// The position is the genre number stored in files, so sorting or inserting names would relabel
// existing tags.
const std::array<const char*, 126> kId3Genres = {
    "Blues",
    "Classic Rock",
    "Country",
    "Dance",
    "Disco",
    "Funk",
    "Grunge",
    "Hip-Hop",
    "Jazz",
    "Metal",
    "New Age",
    "Oldies",
    "Other",
    "Pop",
    "R&B",
    "Rap",
    "Reggea",
    "Rock",
    "Techno",
    "Industrial",
    "Alternative",
    "Ska",
    "Death Metal",
    "Pranks",
    "Soundtrack",
    "Euro-Tecno",
    "Ambient",
    "Trip-Hop",
    "Vocal",
    "Jazz+Funk",
    "Fusion",
    "Trance",
    "Classical",
    "Instrumental",
    "Acid",
    "House",
    "Game",
    "Sound Clip",
    "Gospel",
    "Noise",
    "AlternRock",
    "Bass",
    "Soul",
    "Punk",
    "Space",
    "Meditative",
    "Instrumental Pop",
    "Instrumental Rock",
    "Ethnic",
    "Gothic",
    "Darkwave",
    "Techno-Industrial",
    "Electonic",
    "Pop-Folk",
    "Eurodance",
    "Dream",
    "Southern Rock",
    "Comedy",
    "Cult",
    "Gangsta",
    "Top 40",
    "Christian Rap",
    "Pop/Funk",
    "Jungle",
    "Native American",
    "Cabaret",
    "New Wave",
    "Psychadelic",
    "Rave",
    "Showtunes",
    "Trailer",
    "Lo-Fi",
    "Tribal",
    "Acid Punk",
    "Acid Jazz",
    "Polka",
    "Retro",
    "Musical",
    "Rock & Roll",
    "Hard Rock",
    "Folk",
    "Folk-Rock",
    "National Folk",
    "Swing",
    "Fast Fusion",
    "Bebop",
    "Latin",
    "Revival",
    "Celtic",
    "Bluesgrass",
    "Avantgarde",
    "Gothic Rock",
    "Progressive Rock",
    "Psychedelic Rock",
    "Symphonic Rock",
    "Slow Rock",
    "Big Band",
    "Chorus",
    "Easy Listening",
    "Acoustic",
    "Humour",
    "Speech",
    "Chanson",
    "Opera",
    "Chamber Music",
    "Sonata",
    "Symphony",
    "Booty Bass",
    "Primus",
    "Porn Groove",
    "Satire",
    "Slow Jam",
    "Club",
    "Tango",
    "Samba",
    "Folklore",
    "Ballad",
    "Power Ballad",
    "Rhythmic Soul",
    "Freestyle",
    "Duet",
    "Punk Rock",
    "Drum Solo",
    "A capella",
    "Euro-House",
    "Dance Hall"};

// Sets only the year; the rest comes from the member defaults. tm_year counts from 1900, so 124
// gives "2024". localtime_r fills a local struct instead of the buffer localtime shares between
// threads.
Id3Tag NewId3Tag() {
  Id3Tag tag;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  tag.year = std::to_string(local.tm_year + 1900);
  return tag;
}

// An index outside 0 to 125 makes at() throw std::out_of_range.
std::string Id3GenreText(int index) { return std::to_string(index) + ": " + kId3Genres.at(index); }

std::array<std::uint8_t, kId3v1Size> Id3v1Bytes(const Id3Tag& tag) {
  std::array<std::uint8_t, kId3v1Size> bytes{};
  std::size_t at = 0;
  // Moves on by the whole field however short the text is, so the next field keeps its fixed
  // offset and the gap keeps the zeros set above. A text that fills its field gets no terminating
  // zero.
  const auto put = [&](const std::string& text, std::size_t field) {
    std::copy_n(text.begin(), std::min(text.size(), field), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    at += field;
  };
  put("TAG", 3);
  put(tag.title, kId3TitleLength);
  put(tag.artist, kId3ArtistLength);
  put(tag.album, kId3AlbumLength);
  put(tag.year, kId3YearLength);
  put(tag.comment, kId3CommentLength);
  // `at` is 125 here: 3 + 30 + 30 + 30 + 4 + 28.
  bytes[at++] = 0;  // the comment's end: a track number follows
  bytes[at++] = static_cast<std::uint8_t>(std::clamp(tag.track, 0, kId3LastTrack));
  // The explicit type is needed because size() is unsigned and clamp takes one type. Genre 200
  // becomes 125, the last name.
  bytes[at] = static_cast<std::uint8_t>(std::clamp<std::int32_t>(tag.genre, 0, kId3Genres.size() - 1));
  return bytes;
}

} // namespace views
