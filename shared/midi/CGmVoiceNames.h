#pragma once
// CGmVoiceNames: the short names (at most ten characters) of the 128 General MIDI programs,
// used where a program number is shown in a narrow column and to name imported tracks.

#include <array>
#include <cstdint>
#include <string>

namespace midi {

class CGmVoiceNames {
 public:
  /// The table filled by LoadGmVoiceNames.
  CGmVoiceNames();

  /// Stores the name of key `key` (program number plus one, 1 to 128); other keys are
  /// ignored. [any thread, one writer]
  void SetName(std::int32_t key, const std::string& name);
  /// The name of program `program` (0 to 127); empty outside that range. [any thread]
  const std::string& GetName(std::int32_t program) const;

 private:
  std::array<std::string, 128> m_names;
};

/// Stores the 128 short names in program order under the keys 1 to 128.
void LoadGmVoiceNames(CGmVoiceNames& table);

} // namespace midi
