#pragma once
// CSysexDescriber: turns a system exclusive message held as an item value (the bytes after F0,
// its closing F7 included) into a one-line text, tells which page edits it, lists the values
// its parameter can take and writes a chosen value back. It knows the tone generator's
// parameter changes (43 1n 4C), its bulk dumps (43 0n 4C) and the universal messages; effect
// parameters are named by the effect type in force, which it reads from the host's song.
//
// One describer serves one request. Thread: the caller's; the song is read under its shared
// lock only, and unlocked on every path that took it.

#include "devicedb/DeviceDatabase.h"
#include "devicedb/VoiceTableTypes.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace devicedb {

/// Step flags of Describe (kind word bits of the item).
inline constexpr DWORD kStepUp = 0x8;
inline constexpr DWORD kStepDown = 0x10;

/// One universal message the describer knows: its id bytes (universal id, sub ids), the
/// minimum, maximum and initial value of each data byte, and its name.
struct UniversalRecord {
  BYTE id[3];
  const BYTE* limits;
  std::uint16_t dataCount;
  const char* name;
};

/// The universal messages, in table order.
std::span<const UniversalRecord> UniversalRecords();

/// The name of block `blockIndex` of the parameter address map ("" for none).
const char* ParameterBlockName(int blockIndex);

class CSysexDescriber {
 public:
  /// Families of messages.
  enum Family { Unknown = 0, ParameterChange = 1, BulkDump = 2, Universal = 3 };

  /// Describes the message of `value` (its buffer is read and may be changed); `site` is the
  /// host's site object (may be null), asked for the song when an effect type is needed;
  /// `eventId` the song event the value belongs to.
  CSysexDescriber(ItemValue& value, IUnknown* site, const tagMPID& eventId);

  /// The family and the read position after the fixed header.
  Family Classify(std::size_t* readPosition = nullptr) const;
  /// The text of the message ("" when it cannot be described); a step flag first moves the
  /// value to the next or previous one the parameter takes.
  std::string Describe(DWORD stepFlags = 0);
  /// Parses a value text into the message's data bytes; true on success.
  bool ApplyText(std::string_view text);
  /// The page for the message: 1 none, 2 display letters, 3 display bitmap, 5 master volume,
  /// 0 the data selection page.
  int GetDataKind();
  /// True for parameter changes and universal messages.
  bool IsEditable() const;
  /// Every value of the message's parameter: its text and its data bytes (first lowest).
  void BuildChoiceList(std::vector<std::string>& texts, std::vector<std::uint32_t>& codes);

 private:
  struct Located {
    const ParameterBlock* block = nullptr;
    int blockIndex = 0;
    int index = 0;
    const ParameterDescription* description = nullptr;
  };

  BYTE* Bytes() const { return m_value.data.buffer; }
  std::size_t Length() const { return m_value.data.buffer ? m_value.length : 0; }
  std::optional<Located> LocateParameter() const;
  std::string BlockName(int blockIndex) const;
  std::string DescribeParameterChange(DWORD stepFlags);
  std::string DescribeBulkDump() const;
  std::string DescribeUniversal(DWORD stepFlags);
  const UniversalRecord* FindUniversal() const;
  /// Formats the value bytes of a parameter (correcting them); "" when undescribable.
  std::string FormatParameterValue(const Located& at, BYTE* data, DWORD stepFlags,
                                   std::string* effectName);
  /// The effect parameter description a description stands for, by the type in force.
  const EffectParameterDescription* ResolveEffectParameter(const Located& at);
  /// The effect type (MSB, LSB) in force for the effect type address of `at`'s block.
  std::pair<BYTE, BYTE> EffectTypeInForce(const Located& at);
  bool DataBytesPresent(const Located& at) const;

  ItemValue& m_value;
  IUnknown* m_site;
  tagMPID m_eventId;
};

/// True when a description's data size fits its data form (what every use requires).
bool IsConsistent(const ParameterDescription& description);

} // namespace devicedb
