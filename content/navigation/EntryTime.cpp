/*
 * Converts entry times between their attribute text, clock values and EntryTime. Reading is
 * lenient, filling fields from the left until the text stops matching, while writing produces the
 * full form.
 */
#include "content/navigation/EntryTime.h"

#include <cstdio>
#include <ctime>

namespace navigation {

bool TryParseEntryTime(const std::string& text, EntryTime& time) {
  EntryTime parsed;
  int milliseconds = 0;
  // "2024-05" yields two fields and becomes 2024-05-01 00:00:00; "" or "abc" yields none and
  // fails.
  if (std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%d.%d", &parsed.year, &parsed.month, &parsed.day,
                  &parsed.hour, &parsed.minute, &parsed.second, &milliseconds) < 1) {
    return false;
  }
  time = parsed;
  return true;
}

EntryTime ParseEntryTime(const std::string& text) {
  EntryTime time;
  TryParseEntryTime(text, time);
  return time;
}

EntryTime LocalEntryTime(long long seconds) {
  const std::time_t clock = static_cast<std::time_t>(seconds);
  std::tm local{};
  localtime_r(&clock, &local);
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become 2024 and 1.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

std::string FormatEntryTime(const EntryTime& time) {
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.000", time.year, time.month,
                time.day, time.hour, time.minute, time.second);
  return text;
}

bool ReadModificationTime(const xmlNode* entry, EntryTime& time) {
  if (entry == nullptr || entry->type != XML_ELEMENT_NODE) return false;
  xmlChar* value = xmlGetNoNsProp(entry, BAD_CAST "ModificationTime");
  if (value == nullptr) return false;
  // An attribute that is present but unreadable gives 1970-01-01 and still returns true, so
  // ModificationTimeOr uses its fallback only when the attribute is missing.
  time = ParseEntryTime(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return true;
}

EntryTime ModificationTimeOr(const xmlNode* entry, const EntryTime& fallback) {
  EntryTime time = fallback;
  ReadModificationTime(entry, time);
  return time;
}

void WriteModificationTime(xmlNodePtr entry, const EntryTime& time) {
  xmlSetProp(entry, BAD_CAST "ModificationTime", BAD_CAST FormatEntryTime(time).c_str());
}

} // namespace navigation
