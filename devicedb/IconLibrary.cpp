/*
 * Turns icon library text into an HICON in one forward pass. LoadLibraryIcon reads a file of
 * limited size into memory and hands it to ParseIcon, which cuts it into lines and walks them,
 * carrying the current size and palette along. Both take effect from their line onward, so they
 * must stand before the icon that needs them.
 */
#include "devicedb/IconLibrary.h"

#include <array>
#include <charconv>
#include <fstream>
#include <iterator>
#include <vector>

namespace devicedb {

namespace {

constexpr std::size_t kMaxFileBytes = 1 << 20;

// The lines are views into `text`, which must outlive them. "a\r\nb\n" gives "a" and "b": a
// closing newline adds no empty last line.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// The number must fill the whole text, so "16x" and an empty text both fail.
bool ReadNumber(std::string_view text, int& value, int base = 10) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  return error == std::errc() && end == text.data() + text.size();
}

bool ReadHex32(std::string_view text, std::uint32_t& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  return error == std::errc() && end == text.data() + text.size();
}

} // namespace

HICON ParseIcon(std::string_view text, int index) {
  const std::vector<std::string_view> lines = Lines(text);
  if (lines.empty() || lines[0] != "ZOLM-ICONS 1") return nullptr;
  int width = 16;
  int height = 16;
  std::array<std::uint32_t, 256> palette{};
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (line.empty() || line.front() == '#') continue;
    if (line.starts_with("size ")) {
      const std::string_view rest = line.substr(5);
      const std::size_t blank = rest.find(' ');
      if (blank == std::string_view::npos || !ReadNumber(rest.substr(0, blank), width) ||
          !ReadNumber(rest.substr(blank + 1), height) || width < 1 || height < 1 ||
          width > 256 || height > 256)
        return nullptr;
    } else if (line.starts_with("palette ") && line.size() > 10) {
      // In "palette k FF000000" the character sits at position 8 and the colour starts at 10.
      std::uint32_t argb = 0;
      if (!ReadHex32(line.substr(10), argb)) return nullptr;
      palette[static_cast<unsigned char>(line[8])] = argb;
    } else if (line.starts_with("icon ")) {
      int n = -1;
      // An unreadable index is passed over like a different one; the search goes on instead of
      // failing.
      if (!ReadNumber(line.substr(5), n) || n != index) continue;
      // i is below lines.size(), so the subtraction cannot wrap. With 20 lines and i = 3, 16
      // remain, just enough for a height of 16.
      if (lines.size() - i - 1 < static_cast<std::size_t>(height)) return nullptr;
      std::vector<std::uint32_t> pixels;
      pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
      for (int row = 0; row < height; ++row) {
        const std::string_view r = lines[i + 1 + static_cast<std::size_t>(row)];
        if (r.size() < static_cast<std::size_t>(width)) return nullptr;
        for (int col = 0; col < width; ++col)
          pixels.push_back(palette[static_cast<unsigned char>(r[static_cast<std::size_t>(col)])]);
      }
      return CreateIconFromPixels(width, height, std::move(pixels));
    }
  }
  return nullptr;
}

HICON LoadLibraryIcon(const std::string& path, int index) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  std::string bytes;
  // Asks for one byte more than the limit, so a file of exactly 1048576 bytes passes while a
  // larger one is noticed below. gcount() gives the true length even though reaching the end of
  // the file sets the stream's fail state.
  bytes.resize(kMaxFileBytes + 1);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  if (bytes.size() > kMaxFileBytes) return nullptr;
  return ParseIcon(bytes, index);
}

} // namespace devicedb
