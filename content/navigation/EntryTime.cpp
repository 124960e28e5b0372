#include "content/navigation/EntryTime.h"

#include <cstdio>

namespace navigation {

EntryTime ParseEntryTime(const std::string& text) {
  EntryTime time;
  int milliseconds = 0;
  std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%d.%d", &time.year, &time.month, &time.day,
              &time.hour, &time.minute, &time.second, &milliseconds);
  return time;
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
