// Describes, steps, lists and applies every value of an arbitrary message: nothing may read or
// write outside the message.
#include "devicedb/voicevault/CSysexDescriber.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<BYTE> bytes(data, data + size);
  ItemValue value;
  value.flags = DBV_SYSEX;
  value.length = static_cast<DWORD>(bytes.size());
  value.data.buffer = bytes.empty() ? nullptr : bytes.data();
  devicedb::CSysexDescriber describer(value, nullptr, tagMPID{});
  describer.Describe();
  describer.Describe(devicedb::kStepUp);
  describer.Describe(devicedb::kStepDown);
  describer.GetDataKind();
  std::vector<std::string> texts;
  std::vector<std::uint32_t> codes;
  describer.BuildChoiceList(texts, codes);
  for (std::size_t i = 0; i < texts.size() && i < 8; ++i) {
    describer.ApplyText(texts[i]);
    describer.Describe();
  }
  describer.ApplyText(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
