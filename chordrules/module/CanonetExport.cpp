/*
 * Exports the entry point under an unmangled C name and passes its eight pointers on to
 * CanonetEntry as they are.
 */
#include "chordrules/Canonet.h"

#include "chordrules/CanonetEntry.h"

extern "C" CANONET_EXPORT void Canonet(int32_t* current, int32_t* previous, int32_t* next,
                                       int32_t* tones, int32_t* start, int32_t* length,
                                       int32_t* meter, int32_t* result)
{
  chordrules::CanonetEntry(current, previous, next, tones, start, length, meter, result);
}
