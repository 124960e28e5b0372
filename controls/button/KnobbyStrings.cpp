#include "controls/button/KnobbyIds.h"

#include <utility>

namespace button {

const char* KnobbyString(unsigned id) {
  static constexpr std::pair<unsigned, const char*> kStrings[] = {
      {101, "Play the song"},
      {102, "Show the lyrics"},
      {103, "Show the chords"},
  };
  for (const auto& [known, text] : kStrings)
    if (known == id) return text;
  return "";
}

} // namespace button
