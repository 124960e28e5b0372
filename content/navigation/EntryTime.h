#pragma once
// The ModificationTime attribute of catalogue entries: a local date and time written
// "YYYY-MM-DDTHH:MM:SS.000" and read from "%d-%d-%dT%d:%d:%d.%d" (milliseconds ignored).

#include <libxml/tree.h>

#include <compare>
#include <string>

namespace navigation {

/// A date and time of an entry, compared field by field.
struct EntryTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  auto operator<=>(const EntryTime&) const = default;
};

/// 1970-01-01 00:00:00: the time of an entry read without its attribute.
inline constexpr EntryTime kEpochTime{};
/// 1899-12-30 00:00:00: the zero date, earlier than any real entry.
inline constexpr EntryTime kZeroDate{1899, 12, 30, 0, 0, 0};

/// Parses the text form; fields the text does not yield keep the 1970-01-01 00:00:00 values.
EntryTime ParseEntryTime(const std::string& text);

/// ParseEntryTime into `time`; false (and `time` as it was) when the text yields no field.
bool TryParseEntryTime(const std::string& text, EntryTime& time);

/// The local date and time of a clock value in seconds.
EntryTime LocalEntryTime(long long seconds);

/// The text form "YYYY-MM-DDTHH:MM:SS.000".
std::string FormatEntryTime(const EntryTime& time);

/// Reads the ModificationTime attribute of `entry` into `time`; returns whether it was there
/// (without it `time` stays as it was).
bool ReadModificationTime(const xmlNode* entry, EntryTime& time);

/// `entry`'s ModificationTime when it has one, else `fallback`.
EntryTime ModificationTimeOr(const xmlNode* entry, const EntryTime& fallback);

/// Sets the ModificationTime attribute of `entry`.
void WriteModificationTime(xmlNodePtr entry, const EntryTime& time);

} // namespace navigation
