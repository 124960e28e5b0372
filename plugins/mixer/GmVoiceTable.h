#pragma once
// The General MIDI voice names the mixer shows: 16 categories of 8 programs each, with the
// short program names of the voice selection.
#include <cstdint>

namespace mixer {

class CGmVoiceTable {
 public:
  struct Category {
    std::uint32_t code;
    const char* name;
  };
  struct Program {
    std::uint8_t category;
    std::uint8_t number;
    const char* name;
  };
  virtual ~CGmVoiceTable() = default;

  int GetCategoryCount() const;
  /// By index 0..15; callers must not pass others.
  const Category& GetCategoryEntry(int index) const;
  std::uint32_t GetCategoryCode(int index) const { return GetCategoryEntry(index).code; }
  const char* GetCategoryName(int index) const { return GetCategoryEntry(index).name; }

  int GetProgramCount() const;
  /// By index 0..127 (the program number); callers must not pass others.
  const Program& GetProgramEntry(int index) const;
  std::uint8_t GetProgramNumber(int index) const { return GetProgramEntry(index).number; }
  const char* GetProgramName(int index) const { return GetProgramEntry(index).name; }

  /// The index of the category's first program; -1 when it has none.
  int FindCategoryStart(int category) const;
  int CountInCategory(int category) const;
  /// The k-th program of `category`.
  const Program& GetCategoryProgramEntry(int category, int k) const {
    return GetProgramEntry(FindCategoryStart(category) + k);
  }
  std::uint8_t GetCategoryProgramNumber(int category, int k) const {
    return GetCategoryProgramEntry(category, k).number;
  }
  const char* GetCategoryProgramName(int category, int k) const {
    return GetCategoryProgramEntry(category, k).name;
  }
};

}  // namespace mixer
