#include "platform/registry/Names.h"

namespace registry {
namespace {

unsigned char Upper(char c) {
  auto u = static_cast<unsigned char>(c);
  return (u >= 'a' && u <= 'z') ? static_cast<unsigned char>(u - 'a' + 'A') : u;
}

bool IsValidKeyName(std::string_view name) {
  if (name.empty() || name.size() > kMaxKeyNameBytes) {
    return false;
  }
  for (char c : name) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool NamesEqual(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CompareNames(a, b) == 0;
}

int CompareNames(std::string_view a, std::string_view b) {
  std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char x = Upper(a[i]);
    unsigned char y = Upper(b[i]);
    if (x != y) {
      return x < y ? -1 : 1;
    }
  }
  if (a.size() == b.size()) {
    return 0;
  }
  return a.size() < b.size() ? -1 : 1;
}

bool SplitKeyPath(std::string_view path, std::vector<std::string>* parts) {
  if (!path.empty() && path.back() == '\\') {
    path.remove_suffix(1);
    if (path.empty()) {
      return false;
    }
  }
  while (!path.empty()) {
    std::size_t cut = path.find('\\');
    std::string_view name = path.substr(0, cut);
    if (!IsValidKeyName(name)) {
      return false;
    }
    if (parts->size() >= kMaxKeyDepth) {
      return false;
    }
    parts->emplace_back(name);
    path = cut == std::string_view::npos ? std::string_view() : path.substr(cut + 1);
    if (cut != std::string_view::npos && path.empty()) {
      return false;
    }
  }
  return true;
}

bool IsValidValueName(std::string_view name) {
  return name.find_first_of("\r\n") == std::string_view::npos;
}

}  // namespace registry
