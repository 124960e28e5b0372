/*
 * Keeps the one DeviceContent that the fixture, the fake database and the tests share, built at
 * the first call.
 */
#include "views/model/columns/tests/ColumnSongFixture.h"

namespace views::test {

DeviceContent& Content() {
  static DeviceContent content;
  return content;
}

} // namespace views::test
