#pragma once
// What the offline device wrote: its wave file (or the partial file it is still writing) read
// back, and the onsets of the notes heard in it.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace app::test {

/// The length of a quarter in the songs of MakeMidiFile (120 beats a minute).
inline constexpr double kSecondsPerBeat = 0.5;

/// The beats (quarters) of the song the play journeys listen to: notes at uneven distances,
/// each far enough from the last for the tone generator's release (about half a second) to
/// fade below Onsets' quiet level, so that every note is heard as an onset of its own. They end
/// within the second measure: the transport stops by itself three measures after the start of
/// the measure the song ends in, so each beat more there can cost a whole measure of waiting.
inline const std::vector<double> kSpacedBeats = {0, 1.5, 3.5, 5.5, 7};

/// How long to listen to a song of `beats` after its first note: to its last note and a second
/// beyond it, where no other onset may come.
inline double ListeningSeconds(const std::vector<double>& beats) {
  return (beats.back() - beats.front()) * kSecondsPerBeat + 1;
}

/// Samples of a 16-bit PCM wave file from `from` seconds on, channels interleaved; empty when
/// it is no such file. A data chunk whose size is still 0 (a file being written) reaches to the
/// end of the file.
std::vector<std::int16_t> ReadWave(const std::string& path, int& channels, int& rate, double from = 0);

/// The partial file the offline device is writing for `wave`, the newest one; empty when none.
std::string PartialWave(const std::string& wave);

/// The mono mix of interleaved samples, as values from -1 to 1.
std::vector<double> MonoMix(const std::vector<std::int16_t>& samples, int channels);

/// The times (seconds from the start) where a note begins in `mono`: the signal rises above a
/// tenth of its peak after at least `quiet` seconds below a thirtieth of it.
std::vector<double> Onsets(const std::vector<double>& mono, int rate, double quiet = 0.15);

/// The onsets heard in the wave the offline device is writing for `wave` from `from` seconds
/// on, once it holds `seconds` after the first sound there (or after the deadline, what it
/// holds then); `pause` waits between two looks (the program in the test's own process goes on
/// running its loop there). The times count from the wave's start.
std::vector<double> HeardOnsets(const std::string& wave, double seconds, std::chrono::seconds deadline,
                                const std::function<void(std::chrono::milliseconds)>& pause, double from = 0);

/// A pause for HeardOnsets where the program runs in another process: the thread sleeps.
void SleepingPause(std::chrono::milliseconds pause);

/// The keys (MIDI note numbers, 69 = 440 Hz) heard in the wave the offline device is writing
/// for `wave`, one for each of `onsets` (seconds from the wave's start): the nearest key to the
/// pitch of the tenth of a second after it; -1 where no pitch is found.
std::vector<int> HeardKeys(const std::string& wave, const std::vector<double>& onsets);

/// How many seconds the wave the offline device is writing for `wave` holds so far; 0 while
/// there is none.
double WrittenSeconds(const std::string& wave);

/// Expects every note of `beats` (quarters at 120 beats a minute) heard at its time (within 30
/// ms, counted from the first note's), and no other onset.
void ExpectTheSong(const std::vector<double>& heard, const std::vector<double>& beats);

/// A Standard MIDI File (format 0, 480 ticks a quarter, 120 beats a minute, piano) with one
/// note of `length` quarters at each of `beats` (in quarters), rising from middle C.
std::vector<std::uint8_t> MakeMidiFile(const std::vector<double>& beats, double length = 0.25);

/// Writes the file of MakeMidiFile(beats) at `path`, which it returns.
std::string WriteMidiFile(const std::string& path, const std::vector<double>& beats);

} // namespace app::test
