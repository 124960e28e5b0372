// Reads arbitrary bytes as a skin definition and looks up every element the windows use.
// Image attributes resolve to paths only: the decoder records nothing and loads nothing.
#include "content/windows/skin/CWMSkin.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  windows::CWMSkin skin([](const std::string& path) -> windows::ImageRef {
    return path.size() % 2 ? std::make_shared<const windows::CWMImage>(1, 1) : nullptr;
  });
  skin.LoadText(std::string(reinterpret_cast<const char*>(data), size), "C:\\skins/zolm\\skin.xml");
  for (const char* name : {"mainframe", "toolframe", "exit", "menutext", "webstatus", "tabborder"}) {
    if (const auto* frame = skin.FindFrame(name)) (void)frame->metrics[0];
    (void)skin.FindButton(name);
    (void)skin.FindTextStyle(name);
    (void)skin.FindBackground(name);
    (void)skin.FindColor(name);
    (void)skin.FindProgress(name);
  }
  return 0;
}
