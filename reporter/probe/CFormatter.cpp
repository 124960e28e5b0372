/*
 * Turns a caller's format into an internal one and fills it in once per item. Parse must run
 * first, since RenderItem reads the parsed text and the letter indexes it leaves; the output then
 * grows with each RenderItem call, and Parse does not clear it. Two free functions write sizes and
 * times as text.
 */
#include "reporter/probe/CFormatter.h"

#include <cstdio>

namespace probe {

CFormatter::CFormatter(std::string_view letters) : m_letters(letters), m_indexes(letters.size(), -1) {}

void CFormatter::Parse(std::string_view format) {
  std::fill(m_indexes.begin(), m_indexes.end(), -1);
  std::string unused = m_letters;
  std::size_t used = 0;
  m_parsed.clear();
  m_parsed.reserve(format.size() * 2);
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      m_parsed += format[i];
      continue;
    }
    if (i + 1 == format.size()) {
      m_parsed += "%%";
      break;
    }
    const char letter = format[++i];
    // A used letter is blanked out below, so a blank must not be looked up; this also keeps `used`
    // within m_indexes. With the letters "nNV", "%n%n" parses to "%s%%n" with the first index 0
    // and renders as the name followed by "%n".
    const std::size_t at = letter == ' ' ? std::string::npos : unused.find(letter);
    if (at != std::string::npos) {
      m_parsed += "%s";
      m_indexes[used++] = static_cast<int>(at);
      unused[at] = ' ';
    } else {
      m_parsed += "%%";
      m_parsed += letter;
    }
  }
}

void CFormatter::RenderItem(const std::function<std::string(int letterIndex)>& value) {
  std::vector<std::string> slots;
  // The first -1 ends the used letters, so a value is computed only for a letter the format holds.
  for (int index : m_indexes) {
    if (index < 0) break;
    slots.push_back(value(index));
  }
  std::size_t next = 0;
  for (std::size_t i = 0; i < m_parsed.size(); ++i) {
    if (m_parsed[i] != '%' || i + 1 == m_parsed.size()) {
      m_output += m_parsed[i];
      continue;
    }
    // Parse writes "%s" for a value and "%%" before the character that follows a literal
    // percent sign, which is copied as it is.
    const char code = m_parsed[++i];
    if (code == 's') {
      if (next < slots.size()) m_output += slots[next++];
      continue;
    }
    m_output += '%';
    if (i + 1 < m_parsed.size()) m_output += m_parsed[++i];
  }
}

std::string FormatSize(double bytes, int decimals) {
  static constexpr const char* kUnits[] = {"bytes", "KB", "MB", "GB", "TB"};
  int unit = 0;
  // The limit is 1000 but the divisor 1024, so 1010 bytes become 0.99KB at two places while 1000
  // bytes keep their unit.
  while (bytes > 1000 && unit < 4) {
    bytes /= 1024;
    ++unit;
  }
  char text[64];
  std::snprintf(text, sizeof text, "%.*f%s", decimals, bytes, kUnits[unit]);
  return text;
}

std::string FormatTime(std::time_t time) {
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::tm local{};
  // A time that cannot be converted gives an empty text.
  if (!localtime_r(&time, &local)) return {};
  char text[64];
  std::snprintf(text, sizeof text, "%s %s %d %d:%02d:%02d %d", kDays[local.tm_wday], kMonths[local.tm_mon],
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, local.tm_year + 1900);
  return text;
}

} // namespace probe
