/*
 * Holds the tool tips of the stock sets; set n uses entry 101 + n, so set 2 finds 103.
 */
#include "controls/button/KnobbyIds.h"
#include "controls/host/StringTable.h"

namespace button {

const char* KnobbyString(unsigned id) {
  static constexpr pagehost::StringEntry kStrings[] = {
      {101, "Play the song"},
      {102, "Show the lyrics"},
      {103, "Show the chords"},
  };
  return pagehost::LookUpString(kStrings, id);
}

} // namespace button
