/*
 * Builds storage trees for tests and turns them into text lines that can be compared. Pattern
 * makes repeatable bytes, AddStream stores them as a stream, and Describe walks a storage
 * recursively, giving a stream its size and checksum and a child storage its class id. The gtest
 * assertions in the void helpers return from that helper only, so its caller carries on after a
 * failure.
 */
#include "platform/storage/tests/StorageTestTools.h"

#include "platform/com/TaskMemory.h"
#include "platform/com/WideText.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace storagetest {

std::wstring ScratchFolder::File(const std::string& name) const {
  return com::FromUtf8((Path() / name).string());
}

std::vector<std::uint8_t> Pattern(std::size_t size, unsigned seed) {
  std::vector<std::uint8_t> bytes(size);
  // Unsigned arithmetic wraps, so a seed gives the same bytes on every run; seed 0 starts at x =
  // 1.
  std::uint32_t x = seed * 2654435761u + 1;
  for (auto& b : bytes) {
    x = x * 1103515245u + 12345u;
    // The low bits of such a generator repeat quickly, so bits 16 to 23 are used: seed 0 first
    // gives x = 0x41C67EA6 and the byte 0xC6.
    b = static_cast<std::uint8_t>(x >> 16);
  }
  return bytes;
}

void AddStream(IStorage* parent, const wchar_t* name, const std::vector<std::uint8_t>& bytes) {
  com::ComPtr<IStream> stream;
  ASSERT_EQ(parent->CreateStream(name, kCreate, 0, 0, stream.Put()), S_OK);
  ULONG written = 0;
  ASSERT_EQ(stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written), S_OK);
  ASSERT_EQ(written, bytes.size());
}

namespace {

std::uint32_t Crc(const std::vector<std::uint8_t>& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::uint8_t b : bytes) {
    crc ^= b;
    // Reflected CRC-32, bit by bit: 0 - (crc & 1) is all ones when the low bit is set and zero
    // otherwise, so the polynomial is applied without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void DescribeInto(IStorage* storage, const std::string& prefix, std::vector<std::string>& out) {
  com::ComPtr<IEnumSTATSTG> e;
  ASSERT_EQ(storage->EnumElements(0, nullptr, 0, e.Put()), S_OK);
  STATSTG stat;
  ULONG fetched = 0;
  while (e->Next(1, &stat, &fetched) == S_OK) {
    const std::wstring name = stat.pwcsName;
    // The name is task memory that the caller owns, freed once the wstring holds a copy.
    CoTaskMemFree(stat.pwcsName);
    const std::string path = prefix + com::ToUtf8(name);
    if (stat.type == STGTY_STREAM) {
      com::ComPtr<IStream> s;
      ASSERT_EQ(storage->OpenStream(name.c_str(), nullptr, kOpenRead, 0, s.Put()), S_OK);
      std::vector<std::uint8_t> bytes(stat.cbSize);
      ULONG read = 0;
      // An empty stream skips the read and gets checksum 0.
      if (!bytes.empty()) s->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
      out.push_back(path + " " + std::to_string(stat.cbSize) + " " + std::to_string(Crc(bytes)));
    } else {
      com::ComPtr<IStorage> child;
      ASSERT_EQ(storage->OpenStorage(name.c_str(), nullptr, kOpenRead, nullptr, 0, child.Put()),
                S_OK);
      STATSTG own;
      // STATFLAG_NONAME leaves the name out, so there is nothing to free here.
      child->Stat(&own, STATFLAG_NONAME);
      out.push_back(path + "/ " + com::GuidToString(own.clsid));
      DescribeInto(child.Get(), path + "/", out);
    }
  }
}

} // namespace

// The root's own class id is not listed, only what lies below it.
std::vector<std::string> Describe(IStorage* storage) {
  std::vector<std::string> out;
  DescribeInto(storage, "", out);
  return out;
}

std::string RunCommand(const std::string& command, int& status) {
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) {
    status = -1;
    return output;
  }
  std::array<char, 4096> buffer;
  while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
  status = ::pclose(pipe);
  return output;
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace storagetest
