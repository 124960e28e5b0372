// The widget tests run in one offscreen application.
#include "TestApp.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  transporttest::App();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
