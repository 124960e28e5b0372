/*
 * Decodes the per-part playing rules of a style section. FindPartTable walks the segments behind
 * the track data, picks the chunk whose first byte is the wanted channel and hands it to
 * ReadPartTable, which unpacks the fixed fields and, for some parts, optional trailing ones.
 */
#include "plugins/arranger/styles/StylePartTable.h"

#include "plugins/arranger/styles/internal/StyleChunks.h"

#include <algorithm>

namespace arranger {

namespace {

constexpr std::size_t kFixedFields = 27;     // up to and including the special feature
constexpr std::size_t kSpecialWordAt = 27;
constexpr std::size_t kPairsAt = 29;

} // namespace

bool ReadPartTable(std::span<const std::uint8_t> chunk, StylePartTable* table) {
  if (chunk.size() < kFixedFields) return false;
  *table = StylePartTable{};
  table->sourceChannel = chunk[0];
  std::copy_n(chunk.begin() + 1, 8, table->name.begin());
  table->destination = chunk[9];
  table->editable = chunk[10];
  // Bit k stands for root k, the second byte holding the low bits: 00 91 sets roots 0, 4 and 7.
  const std::uint32_t roots = std::uint32_t{chunk[11]} << 8 | chunk[12];
  for (int k = 0; k < 12; ++k) table->rootFlags[k] = (roots >> k) & 1;
  std::uint64_t types = 0;
  // Five bytes give 40 bits, of which the low 35 are used: type 0 is bit 0 of byte 17, type 34 is
  // bit 2 of byte 13.
  for (int i = 13; i < 18; ++i) types = types << 8 | chunk[i];
  for (int k = 0; k < 35; ++k) table->typeFlags[k] = (types >> k) & 1;
  std::uint8_t* settings[] = {&table->sourceRoot, &table->sourceType, &table->rule,      &table->table,
                              &table->highKey,    &table->lowLimit,   &table->highLimit, &table->retrigger,
                              &table->special};
  for (int i = 0; i < 9; ++i) *settings[i] = chunk[18 + i];
  table->pairsFirst.fill(128);
  table->pairsSecond.fill(128);
  if (table->special == 1 || table->special == 2) {
    if (chunk.size() >= kSpecialWordAt + 2)
      table->specialWord = static_cast<std::uint16_t>(chunk[kSpecialWordAt] << 8 | chunk[kSpecialWordAt + 1]);
    // Only whole pairs are taken: a 32-byte chunk yields the pair at 29 and 30, and the others
    // keep 128.
    for (std::size_t pair = 0; pair < 4 && kPairsAt + 2 * pair + 1 < chunk.size(); ++pair) {
      table->pairsFirst[pair] = chunk[kPairsAt + 2 * pair];
      table->pairsSecond[pair] = chunk[kPairsAt + 2 * pair + 1];
    }
  }
  return true;
}

bool FindPartTable(std::span<const std::uint8_t> file, std::uint32_t trackEnd, std::string_view sectionName,
                   int channel, StylePartTable* table) {
  StyleSegmentWalker segments(file, trackEnd);
  StyleSegment segment;
  while (segments.Next(&segment)) {
    if (!SegmentServes(segment.sections, sectionName)) continue;
    std::uint32_t at = segment.tablesBegin;
    StylePartChunk chunk;
    while (NextPartChunk(file, &at, segment.tablesEnd, &chunk))
      if (chunk.length > 0 && file[chunk.offset] == channel)
        return ReadPartTable(file.subspan(chunk.offset, chunk.length), table);
    // The search ends at the first segment serving the section, even if a later one has the
    // channel.
    return false;
  }
  return false;
}

} // namespace arranger
