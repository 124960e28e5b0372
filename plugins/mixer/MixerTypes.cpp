/*
 * Keeps one constant table of the five unit kinds and answers lookups by kind or by array position
 * from it; the same rows supply the values in which the default settings of the kinds differ. A
 * value that matches no single kind, such as 20 (CH and BUS together), finds no row and gets -1,
 * an empty word or just the common defaults.
 */
#include "plugins/mixer/MixerTypes.h"

#include <cstring>

namespace mixer {

namespace {

struct KindRow {
  int kind;
  int busType;
  const char* word;
  std::int32_t gain, inputMeter, output, masterAssign, directOut;
  const char* name;
};

// Array order of the controller: MASTER, AUX, BUS, EFF, CH.
constexpr KindRow kKinds[] = {
    {kUnitMaster, 4, "MASTER", 0, 0, 0, 0, 1, "Master"},
    {kUnitAux, 2, "AUX", 0, 1, -1, 0, 0, "AUX"},
    {kUnitBus, 3, "BUS", 0, 0, -1, 1, 0, "BUS"},
    {kUnitEff, 1, "EFF", 101, 0, -1, 1, 0, "EFF"},
    {kUnitCh, 0, "CH", 0, 0, -1, 1, 0, "CH"},
};

const KindRow* Row(int kind) {
  for (const KindRow& row : kKinds)
    if (row.kind == kind) return &row;
  return nullptr;
}

}  // namespace

int KindSlot(int kind) {
  for (int i = 0; i < 5; ++i)
    if (kKinds[i].kind == kind) return i;
  return -1;
}

// `slot` is used unchecked, so the -1 that KindSlot gives for no kind must not be passed on.
int KindAt(int slot) { return kKinds[slot].kind; }

int BusTypeOf(int kind) {
  const KindRow* row = Row(kind);
  return row ? row->busType : -1;
}

const char* KindStorageWord(int kind) {
  const KindRow* row = Row(kind);
  return row ? row->word : "";
}

void SetSettingsName(UnitSettings& settings, const char* text) {
  // Clearing first and copying at most 31 bytes keeps the last byte 0; `text` must not point into
  // this same name.
  settings.name.fill(0);
  if (text) std::strncpy(settings.name.data(), text, kUnitNameBytes - 1);
}

UnitSettings DefaultSettings(int kind) {
  UnitSettings s;
  s.shared = 1;
  for (SendSettings& send : s.effSends) send = {1, 0, 0};
  for (SendSettings& send : s.auxSends) send = {1, 0, 0};
  s.pan = 64;
  s.panLeft = 1;
  s.panRight = 127;
  s.fader = 101;
  if (const KindRow* row = Row(kind)) {
    s.gain = row->gain;
    s.inputMeter = row->inputMeter;
    s.output = row->output;
    s.masterAssign = row->masterAssign;
    s.directOut = row->directOut;
    SetSettingsName(s, row->name);
  }
  return s;
}

}  // namespace mixer
