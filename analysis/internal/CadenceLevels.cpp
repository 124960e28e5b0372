// The cadence step: per boundary between two phrases of a chorus, the cells of one measure
// before the closing note are scored against it with recent cells counting more; cadences,
// strengths and their products are then rescaled to 0 to 100.

#include "analysis/internal/CadenceLevels.h"

#include "analysis/internal/FixedBlock.h"
#include "analysis/internal/ScaleTable.h"
#include "analysis/internal/StatusTexts.h"
#include "analysis/internal/Stages.h"

#include <cmath>

namespace analysis {

namespace {

constexpr float kRisingWeights[12] = {1.0f, 0.5f, 0.85f, 0.5f, 0.82f, 0.75f,
                                      0.5f, 0.95f, 0.7f, 0.8f, 0.9f,  0.9f};
constexpr float kFallingWeights[12] = {1.0f, 0.5f,  0.88f, 0.75f, 0.85f, 0.75f,
                                       0.8f, 0.95f, 0.7f,  0.75f, 0.5f,  0.7f};

void BuildTable(const float (&weights)[12], const std::int32_t (&tones)[12],
                std::int32_t (&table)[12][12]) {
  float w[12];
  for (std::int32_t c = 0; c < 12; ++c) w[c] = tones[c] == 1 ? weights[c] : 0.0f;
  float values[12][12];
  float max = 0.0f;
  for (std::int32_t a = 0; a < 12; ++a) {
    for (std::int32_t b = 0; b < 12; ++b) {
      values[a][b] = static_cast<float>(static_cast<double>(w[a]) * w[b] * w[b]);
      if (values[a][b] > max) max = values[a][b];
    }
  }
  for (std::int32_t a = 0; a < 12; ++a) {
    for (std::int32_t b = 0; b < 12; ++b) {
      table[a][b] = max == 0.0f ? 0 : static_cast<std::int32_t>(values[a][b] * 100.0 / max);
    }
  }
}

/// One cell of the measure before a phrase's final note.
struct CadenceCell {
  std::int32_t pitch;
  std::int32_t level;
  float fade;
  float product;
};

/// Scratch cells of one measure, counted backwards from a final note.
struct CadenceBuffer {
  CadenceCell* cells = nullptr;
  std::int32_t size = 0;
  std::int32_t filled = 0;
  float fadeSum = 0.0f;

  CadenceBuffer() = default;
  CadenceBuffer(const CadenceBuffer&) = delete;
  CadenceBuffer& operator=(const CadenceBuffer&) = delete;
  ~CadenceBuffer() { FreeBlock(cells); }
};

bool AllocCadenceBuffer(const KadraWork& work, CadenceBuffer& buffer) {
  buffer.size = work.beatsPerMeasure * work.gridPerBeat;
  const std::size_t capacity = 2 * static_cast<std::size_t>(buffer.size) + 10;
  buffer.cells = static_cast<CadenceCell*>(AllocateZeroedBlock(capacity * sizeof(CadenceCell)));
  return buffer.cells != nullptr;
}

void FillCadenceCells(const KadraWork& work, std::int32_t finalNote, CadenceBuffer& buffer) {
  for (std::int32_t k = 0; k < buffer.size; ++k) buffer.cells[k].pitch = kRestPitch;
  buffer.filled = 0;
  const std::int32_t cellTicks = work.ticksPerBeat / work.gridPerBeat;
  for (std::int32_t j = finalNote - 1; j >= 0 && buffer.filled < buffer.size; --j) {
    const KadraNote& note = work.notes[j];
    for (std::int32_t n = note.length / cellTicks; n > 0 && buffer.filled < buffer.size; --n) {
      buffer.cells[buffer.filled++].pitch = note.pitch;
    }
  }
}

// Cadence at the boundary after the phrase: the faded mean level of the cells before its
// final note; 0 when no cell lies before it.
float BoundaryCadence(const KadraWork& work, const KadraPhrase& phrase, CadenceBuffer& buffer) {
  CadenceTables tables;
  BuildCadenceTables(phrase.scale, tables);
  const std::int32_t finalNote = phrase.noteSpan.Last();
  const std::int32_t finalPitch = work.notes[finalNote].pitch;
  FillCadenceCells(work, finalNote, buffer);
  const double ratio = std::pow(0.01, 1.0 / buffer.size);
  double weight = 1.0;
  double fadeSum = 0.0;
  float productSum = 0.0f;
  for (std::int32_t k = 0; k < buffer.filled; ++k) {
    CadenceCell& cell = buffer.cells[k];
    cell.level = CadenceLevel(tables, phrase.key, cell.pitch, finalPitch);
    cell.fade = static_cast<float>(weight);
    fadeSum += weight;
    weight *= ratio;
    cell.product = static_cast<float>(cell.level) * cell.fade;
    productSum += cell.product;
  }
  buffer.fadeSum = static_cast<float>(fadeSum);
  return buffer.filled == 0 ? 0.0f : productSum / buffer.fadeSum;
}

bool PhraseCadences(KadraWork& work) {
  CadenceBuffer buffer;
  if (!AllocCadenceBuffer(work, buffer)) return false;
  for (const KadraChorus& chorus : work.choruses) {
    const KadraSpan phrases = chorus.phraseSpan;
    work.phrases[phrases.start].cadence = 0.0f;
    for (std::int32_t i = phrases.start; i < phrases.Last(); ++i) {
      work.phrases[i + 1].cadence = BoundaryCadence(work, work.phrases[i], buffer);
    }
  }
  return true;
}

// Scales every value of a field to 0 to 100 by the greatest; `zeroWhenFlat` says what happens
// when the greatest is 0 (every value 0, or nothing).
template <class Field>
void RescaleTo100(KadraWork& work, Field field, bool zeroWhenFlat) {
  float max = 0.0f;
  for (KadraPhrase& phrase : work.phrases) {
    if (phrase.*field > max) max = phrase.*field;
  }
  for (KadraPhrase& phrase : work.phrases) {
    if (max != 0.0f) {
      phrase.*field = static_cast<float>(phrase.*field * 100.0 / max);
    } else if (zeroWhenFlat) {
      phrase.*field = 0.0f;
    }
  }
}

} // namespace

void BuildCadenceTables(std::int32_t scale, CadenceTables& tables) {
  std::int32_t tones[12];
  ScaleTones(0, scale, tones);
  BuildTable(kRisingWeights, tones, tables.up);
  BuildTable(kFallingWeights, tones, tables.down);
}

std::int32_t CadenceLevel(const CadenceTables& tables, std::int32_t tonic, std::int32_t p,
                          std::int32_t f) {
  if (p == kRestPitch || f == kRestPitch) return 0;
  const std::int32_t row = (((p - tonic) % 12) + 12) % 12;
  const std::int32_t column = (((f - tonic) % 12) + 12) % 12;
  return p < f ? tables.up[row][column] : tables.down[row][column];
}

int RunCadenceStep(KadraWork& work, KadraStatus& status) {
  if (!PhraseCadences(work)) return SetOutOfMemory(status);
  RescaleTo100(work, &KadraPhrase::cadence, true);
  RescaleTo100(work, &KadraPhrase::strength, false);
  for (KadraPhrase& phrase : work.phrases) {
    phrase.weight = phrase.strength != 0.0f ? phrase.strength * phrase.cadence : 0.0f;
  }
  RescaleTo100(work, &KadraPhrase::weight, true);
  return 1;
}

} // namespace analysis
