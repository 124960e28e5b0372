// The reply device as the browser engine reads it: the bytes there, then an end only when the
// transfer finished, a failed read when it broke off.
#include "content/pathwardenview/ContentReplyDevice.h"

#include <gtest/gtest.h>

#include <functional>

namespace pathwardenview {
namespace {

struct Case {
  const char* what;
  std::function<void(ContentReplyDevice&)> end;
  bool atEnd;          ///< what the engine sees after reading the bytes
  qint64 lastRead;     ///< the read after the bytes
};

TEST(ContentReplyDevice, AReaderSeesAnEndOnlyWhenTheTransferFinished) {
  const Case cases[] = {
      {"still coming", [](ContentReplyDevice&) {}, false, 0},
      {"finished", [](ContentReplyDevice& device) { device.Finish(); }, true, -1},
      {"broke off", [](ContentReplyDevice& device) { device.Fail(); }, false, -1},
      {"a failure after the end changes nothing",
       [](ContentReplyDevice& device) {
         device.Finish();
         device.Fail();
       },
       true, -1},
  };
  for (const Case& c : cases) {
    ContentReplyDevice device;
    device.Append("abc", 3);
    c.end(device);
    char buffer[8] = {};
    EXPECT_EQ(device.read(buffer, sizeof buffer), 3) << c.what;
    EXPECT_EQ(device.atEnd(), c.atEnd) << c.what;
    EXPECT_EQ(device.read(buffer, sizeof buffer), c.lastRead) << c.what;
  }
}

} // namespace
} // namespace pathwardenview
