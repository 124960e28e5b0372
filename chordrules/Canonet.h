/* The chord rule library's one entry, callable from C and C++.
 *
 * The arranger calls Canonet once per chord span (segment) of a melody, in time order, with
 * eight caller-owned arrays of 32-bit integers. Index 0 of every input array holds the number
 * of integers in it, itself included. Canonet keeps nothing after it returns, allocates nothing
 * that outlives the call and writes only the result array. */
#pragma once

#include <stdint.h>

#if defined(__cplusplus)
#define CANONET_STATIC_ASSERT(cond, text) static_assert(cond, text)
extern "C" {
#else
#define CANONET_STATIC_ASSERT(cond, text) _Static_assert(cond, text)
#endif

#if defined(__GNUC__)
#define CANONET_EXPORT __attribute__((visibility("default")))
#else
#define CANONET_EXPORT
#endif

/** Integers in the result array that the caller provides. */
#define CANONET_RESULT_INTS 100
/** Mark at the start of every chord record in the result. */
#define CANONET_RECORD_MARK 13
/** Tone code of the rest; 0 to 11 are the pitch classes C to B, 12 is not used. */
#define CANONET_REST_TONE 13
/** Pitch value of a rest box. */
#define CANONET_REST_PITCH 255

/** One note box: five integers. */
typedef struct CanonetNoteBox {
  int32_t number;            /**< box number from 1 (not used) */
  int32_t pitch;             /**< MIDI note number 0-127, or 255 for a rest */
  int32_t lengthNumerator;   /**< how many note values the box lasts (1 to 64) */
  int32_t lengthDenominator; /**< the note value: 1 whole, 2 half, 4 quarter ... 64 */
  int32_t position;          /**< 0 or 1 begins a note; 2 (middle) or 3 (last) continues it */
} CanonetNoteBox;

/** Note boxes of one segment: count = 5 x n + 1 for n boxes ([1] when there is none). The
 *  layout shows the usual 32 boxes; previous and next lists may hold more in the same layout. */
typedef struct CanonetNoteBoxList {
  int32_t count;
  CanonetNoteBox boxes[32];
} CanonetNoteBoxList;

/** Tones of the previous chord: count = n + 1, then n tone codes ([1] when there is none). */
typedef struct CanonetToneList {
  int32_t count;
  int32_t tones[13];
} CanonetToneList;

/** A fraction a/b: count is always 3. Start and length are in measures; the meter is a beats
 *  of note value b. */
typedef struct CanonetTriple {
  int32_t count;
  int32_t numerator;
  int32_t denominator;
} CanonetTriple;

/** The result: values[0] integers written (itself included), values[1] number of chord
 *  records, then the records: 13, start num/den, length num/den, n, n tone codes. Invalid input
 *  gives [2, 0]: no record. */
typedef struct CanonetChordResult {
  int32_t values[CANONET_RESULT_INTS];
} CanonetChordResult;

CANONET_STATIC_ASSERT(sizeof(CanonetNoteBox) == 5 * sizeof(int32_t), "note box is five integers");
CANONET_STATIC_ASSERT(sizeof(CanonetNoteBoxList) == 161 * sizeof(int32_t),
                      "note box list is a count and 32 boxes");
CANONET_STATIC_ASSERT(sizeof(CanonetToneList) == 14 * sizeof(int32_t), "tone list layout");
CANONET_STATIC_ASSERT(sizeof(CanonetTriple) == 3 * sizeof(int32_t), "triple is three integers");
CANONET_STATIC_ASSERT(sizeof(CanonetChordResult) == 100 * sizeof(int32_t),
                      "result is 100 integers");

/** Chooses the chords of one melody segment. Arguments: current, previous and next note box
 *  lists, previous chord tones, start, length, meter, result. Any thread; calls on distinct
 *  arrays do not interfere. A null pointer, a triple whose count is not 3 or whose denominator
 *  is 0, a list count outside its bounds or a result that cannot be placed exactly give the
 *  result [2, 0] (nothing when the result pointer itself is null). */
CANONET_EXPORT void Canonet(int32_t* current, int32_t* previous, int32_t* next, int32_t* tones,
                            int32_t* start, int32_t* length, int32_t* meter, int32_t* result);

#if defined(__cplusplus)
}
#endif
