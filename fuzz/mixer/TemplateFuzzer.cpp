// Audio input template and template list files: arbitrary bytes read as either, then a key
// set in place. Every read must end in a template, a list or a refusal.
#include "plugins/mixer/AudioInputTemplates.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  mixer::ParseTemplateTexts(mixer::TemplateText(std::string(reinterpret_cast<const char*>(data), size)));
  return 0;
}
