/*
 * Turns a numeric string id into the control's fixed English text by a lookup in one constant
 * table, from which the window takes its captions and tooltips.
 */
#include "controls/host/StringTable.h"
#include "controls/tempo/PacedialIds.h"

namespace tempo {

const char* PacedialString(unsigned id) {
  // Static, so the returned text outlives the call.
  static constexpr pagehost::StringEntry kStrings[] = {
      {1, "Pacedial Control"},
      {2, "Pacedial Property Page"},
      {201, "Transpose"},
      {202, "Tempo"},
      {203, "Reset"},
      {204, "Change the key of the music"},
      {205, "Change the speed of the music"},
      {206, "Transpose upwards"},
      {207, "Transpose downwards"},
      {208, "Decrease the speed"},
      {209, "Increase the speed"},
      {210, "Reset the tempo"},
      {211, "Reset the key"},
  };
  return pagehost::LookUpString(kStrings, id);
}

} // namespace tempo
