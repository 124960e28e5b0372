/*
 * Writes the files of a device folder and builds the item records that tests pass to the device
 * database. The record builders fill just the fields their value type needs, and TakeName
 * afterwards reads and frees what the database put into a record.
 */
#include "devicedb/tests/DeviceFixture.h"

#include "platform/com/TaskMemory.h"
#include "platform/com/WideText.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace devicedb::test {

void DeviceFolders::Write(const std::string& relativePath, const std::string& text) const {
  const std::filesystem::path path = std::filesystem::path(Base()) / relativePath;
  std::filesystem::create_directories(path.parent_path());
  // Binary mode keeps the line ends exactly as the test wrote them. The temporary stream closes at
  // the end of this statement, so the file is complete before a reader opens it.
  std::ofstream(path, std::ios::binary) << text;
}

DatabaseItem PatchItem(const GUID& device, DWORD kind, BYTE msb, BYTE lsb, BYTE program) {
  DatabaseItem item;
  item.id = device;
  item.kind = kind;
  item.value.flags = DBV_PATCH;
  item.value.data.bytes[0] = msb;
  item.value.data.bytes[1] = lsb;
  item.value.data.bytes[2] = program;
  return item;
}

DatabaseItem ControllerItem(const GUID& device, DWORD flags, BYTE d0, BYTE d1) {
  DatabaseItem item;
  item.id = device;
  item.value.flags = flags;
  item.value.data.bytes[0] = d0;
  item.value.data.bytes[1] = d1;
  return item;
}

DatabaseItem SysexItem(const GUID& device, DWORD kind, std::string& bytes) {
  DatabaseItem item;
  item.id = device;
  item.kind = kind;
  item.value.flags = DBV_SYSEX;
  item.value.length = static_cast<DWORD>(bytes.size());
  item.value.data.buffer = reinterpret_cast<BYTE*>(bytes.data());
  return item;
}

std::string TakeName(DatabaseItem& item) {
  const std::string name = item.name ? com::ToUtf8(item.name) : std::string("<null>");
  CoTaskMemFree(item.name);
  // Clearing both pointers lets a test pass the same record to another call without a second free.
  item.name = nullptr;
  if (item.icon) DestroyIcon(item.icon);
  item.icon = nullptr;
  return name;
}

GUID Id(const char* text) {
  const std::optional<GUID> id = com::ParseGuid(text);
  // A mistyped constant ends the test here instead of passing on as some other id.
  if (!id) throw std::invalid_argument(text);
  return *id;
}

} // namespace devicedb::test
