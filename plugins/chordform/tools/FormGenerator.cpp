// Computes the two built-in fingering tables and writes them as the C++ source
// plugins/chordform/FormTables.cpp. Usage: chordform-formgen [OUTPUT]; without OUTPUT the
// source goes to standard output. A chord without a form under the rules fails the run with
// its name, and nothing is written.
#include "platform/storage/AtomicFile.h"
#include "plugins/chordform/FingeringForm.h"
#include "plugins/chordform/FormTables.h"
#include "plugins/chordform/tools/FormSearch.h"
#include "shared/chords/ChordTexts.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <span>
#include <sstream>
#include <string>

namespace {

using chordform::tools::EncodeForm;
using chordform::tools::FormBytes;
constexpr int x = chordform::tools::kMuted;

constexpr int kNoChordType = 34;
constexpr const char* kRootNames[12] = {"C",  "C#", "D",  "Eb", "E",  "F",
                                        "F#", "G",  "Ab", "A",  "Bb", "B"};

// Forms that are given, not searched: frets and source fingers of strings 1..6.
struct FixedForm {
  int root;
  int type;
  bool high;
  std::array<int, 6> frets;
  std::array<int, 6> fingers;
};

constexpr FixedForm kFixedForms[] = {
    {0, 0, true, {3, 5, 5, 5, 3, x}, {2, 5, 4, 3, 2, 0}},    // C
    {0, 0, false, {0, 1, 0, 2, 3, x}, {0, 2, 0, 3, 4, 0}},
    {7, 19, true, {3, 3, 4, 3, 5, 3}, {2, 2, 3, 2, 4, 2}},   // G7
    {7, 19, false, {1, 0, 0, 0, 2, 3}, {2, 0, 0, 0, 3, 4}},
    {9, 8, true, {5, 5, 5, 7, 7, 5}, {2, 2, 2, 5, 4, 2}},    // Am
    {9, 8, false, {0, 1, 2, 2, 0, x}, {0, 2, 4, 3, 0, 0}},
    {5, 0, true, {5, 6, 5, 7, 8, x}, {2, 3, 2, 4, 5, 0}},    // F
    {5, 0, false, {1, 1, 2, 3, 3, 1}, {2, 2, 3, 5, 4, 2}},
    {7, 0, true, {3, 3, 4, 5, 5, 3}, {2, 2, 3, 5, 4, 2}},    // G
    {7, 0, false, {3, 0, 0, 0, 2, 3}, {5, 0, 0, 0, 3, 4}},
    {10, 0, true, {6, 6, 7, 8, 8, 6}, {2, 2, 3, 5, 4, 2}},   // Bb
    {10, 0, false, {1, 3, 3, 3, 1, x}, {2, 5, 4, 3, 2, 0}},
    {4, 19, true, {4, 3, 4, 2, x, x}, {5, 3, 4, 2, 0, 0}},   // E7
    {11, 11, false, {x, 3, 2, 3, 2, x}, {0, 5, 3, 4, 2, 0}}, // Bm7b5
    {0, 18, true, {x, 7, 8, 7, x, 8}, {0, 2, 4, 2, 0, 3}},   // Cdim7
    {0, 31, false, {x, x, x, 5, 3, x}, {0, 0, 0, 4, 2, 0}},  // C5
};

using Table = std::array<FormBytes, chordform::kTableFormCount>;

const FixedForm* FindFixed(int root, int type, bool high) {
  for (const FixedForm& f : kFixedForms)
    if (f.root == root && f.type == type && f.high == high) return &f;
  return nullptr;
}

std::string ChordText(int root, int type) {
  return std::string(kRootNames[root]) + chords::ChordTypeText(type);
}

// The form of one chord: given, all strings muted for "N.C.", else searched.
bool FillForm(int root, int type, bool high, const FormBytes* lowForm, FormBytes& out) {
  if (const FixedForm* fixed = FindFixed(root, type, high)) {
    out = EncodeForm(fixed->frets, fixed->fingers);
    return true;
  }
  if (type == kNoChordType) {
    out = EncodeForm({x, x, x, x, x, x}, {});
    return true;
  }
  const auto found = chordform::tools::FindForm(root, type, high, lowForm);
  if (!found) {
    std::cerr << "chordform-formgen: no " << (high ? "high" : "low") << " form for "
              << ChordText(root, type) << "\n";
    return false;
  }
  out = *found;
  return true;
}

// Low forms first: a high form must differ from its chord's low form.
bool BuildTables(Table& low, Table& high) {
  bool ok = true;
  for (int root = 0; root < chordform::kFormRootCount; ++root) {
    for (int type = 0; type < chordform::kFormTypeCount; ++type) {
      const auto i = static_cast<std::size_t>(chordform::FormIndex(root, type));
      ok = FillForm(root, type, false, nullptr, low[i]) && ok;
      ok = FillForm(root, type, true, &low[i], high[i]) && ok;
    }
  }
  return ok;
}

std::string FretText(const FormBytes& form) {
  std::string text;
  for (int s = 0; s < 6; ++s) {
    const int note = form[static_cast<std::size_t>(2 * s)];
    if (s) text += ' ';
    text += note > 127 ? "x"
                       : std::to_string(note - chordform::kOpenStringNotes[static_cast<std::size_t>(s)]);
  }
  return text;
}

void WriteTable(std::ostream& out, const char* name, const Table& table) {
  out << "const std::uint8_t " << name << "[kTableFormCount][kFormBytes] = {\n";
  for (int root = 0; root < chordform::kFormRootCount; ++root) {
    for (int type = 0; type < chordform::kFormTypeCount; ++type) {
      const FormBytes& form = table[static_cast<std::size_t>(chordform::FormIndex(root, type))];
      out << "    {";
      for (std::size_t b = 0; b < form.size(); ++b) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%s0x%02X", b ? ", " : "", form[b]);
        out << hex;
      }
      out << "},  // " << ChordText(root, type) << ": " << FretText(form) << "\n";
    }
  }
  out << "};\n";
}

std::string Source(const Table& low, const Table& high) {
  std::ostringstream out;
  out << "// Written by the form generator, plugins/chordform/tools/FormGenerator.cpp; do not edit.\n"
         "// Each row: the form's bytes, then the chord and its frets from string 1 to 6.\n"
         "#include \"plugins/chordform/FormTables.h\"\n\n"
         "namespace chordform {\n\n";
  WriteTable(out, "kHighForms", high);
  out << "\n";
  WriteTable(out, "kLowForms", low);
  out << "\n} // namespace chordform\n";
  return out.str();
}

// Writes beside the target and renames, so a failed run never leaves half a table.
bool WriteFile(const std::filesystem::path& path, const std::string& text) {
  const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
  return SUCCEEDED(storage::ReplaceFileContent(path, std::span(data, text.size())));
}

} // namespace

int main(int argc, char** argv) {
  if (argc > 2) {
    std::cerr << "usage: chordform-formgen [OUTPUT]\n";
    return 2;
  }
  Table low{};
  Table high{};
  if (!BuildTables(low, high)) return 1;
  const std::string text = Source(low, high);
  if (argc == 1) {
    std::cout << text;
    return std::cout.flush() ? 0 : 1;
  }
  if (!WriteFile(argv[1], text)) {
    std::cerr << "chordform-formgen: cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
