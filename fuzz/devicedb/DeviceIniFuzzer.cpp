// One input read as each of the four device folder files, with a message and a patch taken
// from its first bytes: every walk must end and stay inside the text.
#include "devicedb/rigbook/ControllerIniReader.h"
#include "devicedb/rigbook/PatchIniReader.h"
#include "devicedb/rigbook/SysexIniReader.h"
#include "devicedb/rigbook/SysexTemplateIniReader.h"

#include <cstdint>
#include <string_view>

using namespace devicedb;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const PatchBytes patch{size > 0 ? data[0] : std::uint8_t{0}, size > 1 ? data[1] : std::uint8_t{0},
                         size > 2 ? data[2] : std::uint8_t{0}};
  const PatchIniReader reader(IniSource::FromText(text));
  reader.ResolveVoiceSection(patch);
  reader.DrumKeyName(patch, 36);
  for (int level = 0; level < 3; ++level) reader.ListLevel(level, patch);

  const ControllerIniReader controllers(IniSource::FromText(text));
  for (const ControllerEntry& e : controllers.Entries()) controllers.Name(e.type, e.number, e.lsb);

  const SysexIniReader sysex(IniSource::FromText(text));
  sysex.Name(text.substr(0, 64));
  sysex.Name(text.substr(size / 2));

  const TemplateNode root = SysexTemplateIniReader(IniSource::FromText(text)).Read();
  for (const TemplateNode& child : root.children) ParseTemplateData(child.data);
  return 0;
}
