#pragma once
// Both template folders in scratch places: the user folder below a test home, the shared one
// below a folder that XDG_DATA_DIRS names while the object lives.
#include "plugins/mixer/AudioInputTemplates.h"

#include "platform/registry/tests/TestHome.h"
#include "platform/sys/tests/TestFolder.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace mixertest {

struct TemplateFolders {
  registry::testing::TestHome home;  // the user folder lies below it
  sys::test::TestFolder shared;
  std::string oldDataDirs = std::getenv("XDG_DATA_DIRS") ? std::getenv("XDG_DATA_DIRS") : "";

  TemplateFolders() {
    std::filesystem::create_directories(std::filesystem::path(shared.Path()) / "zolm/mixer/templates");
    setenv("XDG_DATA_DIRS", shared.Path().c_str(), 1);
  }
  ~TemplateFolders() { setenv("XDG_DATA_DIRS", oldDataDirs.c_str(), 1); }
  std::filesystem::path User() const { return mixer::GetTemplateFolder(mixer::TemplateFolder::User); }
  std::filesystem::path Shared() const { return mixer::GetTemplateFolder(mixer::TemplateFolder::Shared); }
};

}  // namespace mixertest
