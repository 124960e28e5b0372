/*
 * Gives the byte width of a sample type, from which a driver sizes its half buffers.
 */
#include "platform/audio/AsioDriver.h"

namespace audio {

int AsioSampleBytes(long type) {
  switch (type) {
    case ASIOSTInt16MSB:
    case ASIOSTInt16LSB: return 2;
    case ASIOSTInt24MSB:
    case ASIOSTInt24LSB: return 3;
    case ASIOSTFloat64MSB:
    case ASIOSTFloat64LSB: return 8;
    // Types with fewer significant bits in a 32-bit container still take four bytes.
    case ASIOSTInt32MSB: case ASIOSTFloat32MSB: case ASIOSTInt32MSB16: case ASIOSTInt32MSB18:
    case ASIOSTInt32MSB20: case ASIOSTInt32MSB24: case ASIOSTInt32LSB: case ASIOSTFloat32LSB:
    case ASIOSTInt32LSB16: case ASIOSTInt32LSB18: case ASIOSTInt32LSB20: case ASIOSTInt32LSB24:
      return 4;
    default: return 0;
  }
}

} // namespace audio
