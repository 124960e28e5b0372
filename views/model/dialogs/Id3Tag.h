#pragma once
// The ID3 version 1.1 tag the MP3 mixdown writes: its fields with their limits and defaults,
// and the genre names by genre number. [any thread]

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace views {

/// The genres 0 to 125, spelled as the tag dialog lists them.
extern const std::array<const char*, 126> kId3Genres;

/// Field lengths in characters.
inline constexpr int kId3TitleLength = 30;
inline constexpr int kId3ArtistLength = 30;
inline constexpr int kId3AlbumLength = 30;
inline constexpr int kId3CommentLength = 28;
inline constexpr int kId3YearLength = 4;
/// The year spin's and the track's ranges.
inline constexpr int kId3FirstYear = 1;
inline constexpr int kId3LastYear = 9999;
inline constexpr int kId3FirstTrack = 1;
inline constexpr int kId3LastTrack = 255;
/// The track spin's upper end (the field itself takes up to kId3LastTrack).
inline constexpr int kId3LastSpinTrack = 99;

struct Id3Tag {
  std::string title, artist, album, comment;
  std::string year;  ///< decimal text
  std::int32_t genre = 0;  ///< index into kId3Genres
  std::int32_t track = 1;
};

/// An empty tag for this year: genre 0, track 1, the current local year in decimal.
Id3Tag NewId3Tag();

/// "%d: %s" of genre `index`.
std::string Id3GenreText(int index);

/// The size of an ID3 version 1.1 tag, the last bytes of an MP3 file.
inline constexpr std::size_t kId3v1Size = 128;

/// The tag as ID3 version 1.1 writes it: "TAG", title, artist and album of 30 bytes, year of
/// 4, comment of 28, a zero byte, the track and the genre; each text cut to its field and
/// padded with zero bytes. The texts are taken as Latin-1 bytes.
std::array<std::uint8_t, kId3v1Size> Id3v1Bytes(const Id3Tag& tag);

} // namespace views
