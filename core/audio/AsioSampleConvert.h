#pragma once
// Conversions between a driver channel's samples and the host's float blocks, by the
// channel's sample type. Little-endian integer types scale by their full range and clip on
// the way out (float to integer truncates toward zero); float types copy. Big-endian types
// are not converted: the host reads and writes the driver's buffers itself.

#include <cstdint>

namespace core::audio {

/// True when `type` is converted (a little-endian type this device knows). [any thread]
bool AsioTypeConverts(long type);

/// Driver samples of `type` to floats; nothing for a type that is not converted.
/// [audio thread, allocation-free]
void AsioToFloat(long type, const void* samples, float* out, int frames);

/// Floats to driver samples of `type`; nothing for a type that is not converted.
/// [audio thread, allocation-free]
void FloatToAsio(long type, const float* in, void* samples, int frames);

} // namespace core::audio
