// The journeys run in one QApplication on the offscreen platform with a screen of a size users
// have (1280 by 1024; the platform's own is 800 by 600, where a window's song view has little
// room), made before the tests and gone before the program's static objects.
#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

int main(int argc, char** argv) {
  // The plain offscreen platform (or none named) gets the larger screen.
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  std::string config;
  if (!platform || std::string(platform) == "offscreen") {
    config = (std::filesystem::temp_directory_path() / ("zolm-journey-screen-" + std::to_string(::getpid()) + ".json")).string();
    std::ofstream(config) << R"({"screens": [{"name": "Journey", "x": 0, "y": 0, "width": 1280, "height": 1024,)"
                             R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).c_str(), 1);
  }
  QApplication application(argc, argv);
  // The platform has read its screen by now.
  if (!config.empty()) std::filesystem::remove(config);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
