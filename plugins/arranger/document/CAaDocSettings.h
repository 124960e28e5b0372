#pragma once
// CAaDocSettings: the arrangement settings the document keeps and stores with the song: the
// analysis sources, the intro and ending choices, two sets of part switches of the channels 8
// to 15, the volume factor, the chosen genre and style, whether an arrangement is present and
// the label emphasis.

#include "platform/archive/CObject.h"

#include <cstdint>
#include <string>

class CArchive;

namespace arranger {

class CAaDocSettings : public CObject {
 public:
  CAaDocSettings() = default;
  CAaDocSettings(const CAaDocSettings&) = default;
  CAaDocSettings& operator=(const CAaDocSettings&) = default;
  ~CAaDocSettings() override = default;

  /// Sets or clears the bit of `channel` (8 to 15); other channels change nothing.
  void SetPartSwitchA(int channel, int on) { SetBit(&partSwitchesA, channel, on); }
  void SetPartSwitchB(int channel, int on) { SetBit(&partSwitchesB, channel, on); }
  /// 1 when the channel's bit is set; 0 outside 8 to 15.
  int GetPartSwitchA(int channel) const { return GetBit(partSwitchesA, channel); }
  int GetPartSwitchB(int channel) const { return GetBit(partSwitchesB, channel); }
  void SetArrangementPresent(std::int32_t present) { arrangementPresent = present; }
  std::int32_t GetArrangementPresent() const { return arrangementPresent; }

  /// The stored form: version, choices, switches, texts, flags (throws the archive's errors).
  void Serialize(CArchive& ar) override;

  std::int32_t keySource = 1;    // not stored
  std::int32_t sceneSource = 0;  // not stored
  std::int32_t introChoice = 0;
  std::int32_t endingChoice = 0;
  std::uint8_t partSwitchesA = 0;
  std::uint8_t partSwitchesB = 0;
  double volumeFactor = 1.09;    // not stored
  std::string genre;
  std::string style;
  std::int32_t shown = 0;
  std::int32_t arrangementPresent = 0;
  std::uint16_t versionMajor = 1;
  std::uint16_t versionMinor = 0;
  std::int32_t emphasis = 0;

 private:
  static void SetBit(std::uint8_t* set, int channel, int on) {
    if (channel < 8 || channel > 15) return;
    const auto bit = static_cast<std::uint8_t>(1u << (channel - 8));
    *set = on ? (*set | bit) : (*set & ~bit);
  }
  static int GetBit(std::uint8_t set, int channel) { return channel >= 8 && channel <= 15 ? (set >> (channel - 8)) & 1 : 0; }
};

} // namespace arranger
