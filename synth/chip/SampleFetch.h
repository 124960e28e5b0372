#pragma once

namespace synth {

struct RenderVoice;
struct ChipShared;

/// Fetches one block of the voice's wave into `shared.fetched` on the scale sample * 2^15,
/// interpolating with weights 32768 - fraction and fraction. Loops or ends the wave as its
/// registers say; at the end of a one-shot wave the rest of the block is 0 and the voice's
/// sample-ended flag is set. Never reads outside the wave memory. [audio thread]
void FetchPlain(RenderVoice& voice, const ChipShared& shared);

/// The vector form of FetchPlain (SSE2 multiply-add of sample pairs). Equal to it except for
/// the older sample's weight, 32767 - fraction, which keeps both weights in 16 bits.
/// [audio thread]
void FetchVector(RenderVoice& voice, const ChipShared& shared);

}  // namespace synth
