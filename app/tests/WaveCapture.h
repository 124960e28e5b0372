#pragma once
// What the offline device wrote: its wave file (or the partial file it is still writing) read
// back, and the onsets of the notes heard in it.

#include <cstdint>
#include <string>
#include <vector>

namespace app::test {

/// Samples of a 16-bit PCM wave file, channels interleaved; empty when it is no such file. A
/// data chunk whose size is still 0 (a file being written) reaches to the end of the file.
std::vector<std::int16_t> ReadWave(const std::string& path, int& channels, int& rate);

/// The partial file the offline device is writing for `wave`, the newest one; empty when none.
std::string PartialWave(const std::string& wave);

/// The mono mix of interleaved samples, as values from -1 to 1.
std::vector<double> MonoMix(const std::vector<std::int16_t>& samples, int channels);

/// The times (seconds from the start) where a note begins in `mono`: the signal rises above a
/// tenth of its peak after at least `quiet` seconds below a thirtieth of it.
std::vector<double> Onsets(const std::vector<double>& mono, int rate, double quiet = 0.15);

/// A Standard MIDI File (format 0, 480 ticks a quarter, 120 beats a minute, piano) with one
/// note of `length` quarters at each of `beats` (in quarters), rising from middle C.
std::vector<std::uint8_t> MakeMidiFile(const std::vector<double>& beats, double length = 0.25);

} // namespace app::test
