#pragma once
/* Kadra: song structure analysis of a melody into key regions and scenes.
 *
 * Plain C interface of the Kadra module. The caller fills a KadraInput with the melody as an
 * array of notes and rests, calls KadraforAA with a zeroed KadraResult and a KadraStatus, reads
 * the two result arrays and finally calls KadraforAA_free on the same KadraResult.
 *
 * All integers are signed 32-bit. Fields that hold a pointer or a block handle are
 * pointer-sized, so on 64-bit systems the records are laid out as the static assertions at the
 * end of this header fix them. A block handle stands in for a global-memory handle: 0 means "no
 * block", any other value names a block of fixed memory. Kadra's own blocks have a handle equal
 * to the address of the block.
 *
 * Thread safety: calls share no state; analyses of different records may run at the same time.
 * Status texts are NUL-terminated bytes in code page 932.
 */

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define KADRA_API __attribute__((visibility("default")))

/** Handle of a fixed memory block; 0 for none. */
typedef uintptr_t KadraHandle;

/** Pitch value that marks a rest in KadraInputNote. */
#define KADRA_REST_PITCH 128
/** Bytes of each of the two status texts, NUL included. */
#define KADRA_STATUS_TEXT_BYTES 1024

/** One note or rest of the melody (12 bytes). Records follow each other without gaps. */
typedef struct KadraInputNote {
  int32_t pitch;  /**< MIDI note number 0 to 127, or 128 (KADRA_REST_PITCH) for a rest. */
  int32_t length; /**< Length in the caller's ticks, 0 or more. */
  int32_t mark;   /**< 1 forces a chorus to begin at this note; the arranger writes -1. */
} KadraInputNote;

/** The analysis request; the caller allocates, fills and frees it. */
typedef struct KadraInput {
  KadraHandle notesHandle;        /**< Handle of the note block (not read). */
  const KadraInputNote* notes;    /**< First of noteCount records. */
  int32_t noteCount;              /**< Notes and rests in `notes`. */
  int32_t noteCapacity;           /**< Size of the note block in records (not read). */
  KadraHandle extraHandle;        /**< Handle of an optional second array (not read). */
  const void* extra;              /**< Optional array of two-integer records (not read). */
  int32_t extraCount;             /**< Its record count (not read). */
  int32_t extraCapacity;          /**< Its capacity (not read). */
  int32_t sectionTicks;           /**< Length of the analysed stretch in ticks. */
  int32_t beatsPerMeasure;        /**< Numerator of the meter, 1 to 255. */
  int32_t ticksPerBeat;           /**< Ticks per beat, 16 or more. */
  int32_t reserved;               /**< The arranger writes 1 (not read). */
  int32_t mainSectionCount;       /**< Main sections that the accompaniment style offers. */
} KadraInput;

/** Caller-owned status of a call: why it stopped, or the texts of success. */
typedef struct KadraStatus {
  int32_t ok;                          /**< 1 no error, 0 error. */
  char title[KADRA_STATUS_TEXT_BYTES]; /**< Kind of problem (code page 932). */
  char text[KADRA_STATUS_TEXT_BYTES];  /**< What the user should do (code page 932). */
} KadraStatus;

/** One key region: a range of measures with its key (20 bytes). */
typedef struct KadraKeyEntry {
  int32_t startMeasure; /**< First measure, 0 = first measure of the stretch. */
  int32_t measureCount; /**< Number of measures. */
  int32_t key;          /**< Tonic pitch class, 0 = C to 11 = B. */
  int32_t scale;        /**< 0 natural major, 1 natural minor, 2 harmonic minor, 3 melodic minor. */
  int32_t group;        /**< Equal numbers carry the same melodic material. */
} KadraKeyEntry;

/** One scene (song section) or gap (28 bytes). */
typedef struct KadraSceneEntry {
  int32_t startMeasure; /**< First measure, 0 = first measure of the stretch. */
  int32_t measureCount; /**< Number of measures. */
  int32_t key;          /**< Tonic pitch class of the scene; 0 for a gap. */
  int32_t scale;        /**< Scale of the scene (as in KadraKeyEntry); 0 for a gap. */
  int32_t type;         /**< Scene type numbered from 0 by first appearance; -1 for a gap. */
  int32_t main;         /**< Index of the style's main section; -1 for a gap. */
  int32_t fill;         /**< 1: end the entry with a fill-in; -1 on the last entry. */
} KadraSceneEntry;

/** The analysis result. Caller-owned; the two arrays stay Kadra's until KadraforAA_free. */
typedef struct KadraResult {
  KadraHandle keysHandle;   /**< Handle of the key array, 0 when none. */
  KadraKeyEntry* keys;      /**< First key entry. */
  int32_t keyCount;         /**< Key entries written. */
  int32_t keyCapacity;      /**< Capacity of the key array in entries. */
  KadraHandle scenesHandle; /**< Handle of the scene array, 0 when none. */
  KadraSceneEntry* scenes;  /**< First scene entry. */
  int32_t sceneCount;       /**< Scene entries written. */
  int32_t sceneCapacity;    /**< Capacity of the scene array in entries. */
  int32_t mainSectionCount; /**< Main sections in use (at most the input's count). */
} KadraResult;

/** The analysis's private work record; only the stage functions know its contents. */
typedef struct KadraWork KadraWork;

/**
 * Analyses one melody. Returns 1 when the analysis ran through and `result` holds both arrays;
 * 0 when the input was refused or a stage ran out of memory, with the reason in `status` and
 * `result` untouched. With a null `status` nothing is analysed and 0 is returned.
 * [any thread]
 */
KADRA_API int KadraforAA(const KadraInput* input, KadraResult* result, KadraStatus* status);

/**
 * Releases the scene array, then the key array, of a result whose handle is non-zero and clears
 * the handle; pointers, counts and capacities stay. Harmless on a null result, on handles of 0
 * and when called twice.
 */
KADRA_API void KadraforAA_free(KadraResult* result);

/** Version of the analysis, 0.15. */
KADRA_API float GetVersion_Kadra(void);

/*
 * The stages, in the order in which KadraforAA runs them over one work record. Each returns 1 to
 * go on, or 0 with the reason in `status`. A null work record or status gives 0.
 */
KADRA_API int MelodyKadra(const KadraInput* input, KadraWork* work, KadraStatus* status);
KADRA_API int ChorusKadra(KadraWork* work, KadraStatus* status);
KADRA_API int PhraseKadra(KadraWork* work, KadraStatus* status);
KADRA_API int RepeatKadra(KadraWork* work, KadraStatus* status);
/** Decides key and scale of every phrase, then runs CadenceKadra. */
KADRA_API int KeyscaleKadra(KadraWork* work, KadraStatus* status);
/** Cadence levels and boundary weights of the phrases (last step of KeyscaleKadra). */
KADRA_API int CadenceKadra(KadraWork* work, KadraStatus* status);
KADRA_API int MotifKadra(KadraWork* work, KadraStatus* status);
KADRA_API int SceneKadra(KadraWork* work, KadraStatus* status);
KADRA_API int SwellKadra(const KadraInput* input, KadraWork* work, KadraStatus* status);
KADRA_API int OutputKadra(const KadraInput* input, KadraWork* work, KadraResult* result,
                          KadraStatus* status);

#ifdef __cplusplus
}
#define KADRA_STATIC_ASSERT(condition, message) static_assert(condition, message)
#else
#define KADRA_STATIC_ASSERT(condition, message) _Static_assert(condition, message)
#endif

/* The record layout on 64-bit systems, which the arranger relies on. */
#if UINTPTR_MAX == 0xFFFFFFFFFFFFFFFFu
KADRA_STATIC_ASSERT(sizeof(KadraInputNote) == 12, "KadraInputNote is 12 bytes");
KADRA_STATIC_ASSERT(sizeof(KadraKeyEntry) == 20, "KadraKeyEntry is 20 bytes");
KADRA_STATIC_ASSERT(sizeof(KadraSceneEntry) == 28, "KadraSceneEntry is 28 bytes");
KADRA_STATIC_ASSERT(sizeof(KadraStatus) == 2052, "KadraStatus is 2052 bytes");
KADRA_STATIC_ASSERT(offsetof(KadraStatus, title) == 4, "title follows ok");
KADRA_STATIC_ASSERT(offsetof(KadraStatus, text) == 1028, "text follows title");
KADRA_STATIC_ASSERT(sizeof(KadraInput) == 72, "KadraInput is 72 bytes on 64 bits");
KADRA_STATIC_ASSERT(offsetof(KadraInput, notes) == 8, "notes pointer at 8");
KADRA_STATIC_ASSERT(offsetof(KadraInput, noteCount) == 16, "noteCount at 16");
KADRA_STATIC_ASSERT(offsetof(KadraInput, noteCapacity) == 20, "noteCapacity at 20");
KADRA_STATIC_ASSERT(offsetof(KadraInput, extraHandle) == 24, "extraHandle at 24");
KADRA_STATIC_ASSERT(offsetof(KadraInput, extra) == 32, "extra pointer at 32");
KADRA_STATIC_ASSERT(offsetof(KadraInput, extraCount) == 40, "extraCount at 40");
KADRA_STATIC_ASSERT(offsetof(KadraInput, sectionTicks) == 48, "sectionTicks at 48");
KADRA_STATIC_ASSERT(offsetof(KadraInput, beatsPerMeasure) == 52, "beatsPerMeasure at 52");
KADRA_STATIC_ASSERT(offsetof(KadraInput, ticksPerBeat) == 56, "ticksPerBeat at 56");
KADRA_STATIC_ASSERT(offsetof(KadraInput, reserved) == 60, "reserved at 60");
KADRA_STATIC_ASSERT(offsetof(KadraInput, mainSectionCount) == 64, "mainSectionCount at 64");
KADRA_STATIC_ASSERT(sizeof(KadraResult) == 56, "KadraResult is 56 bytes on 64 bits");
KADRA_STATIC_ASSERT(offsetof(KadraResult, keys) == 8, "keys pointer at 8");
KADRA_STATIC_ASSERT(offsetof(KadraResult, keyCount) == 16, "keyCount at 16");
KADRA_STATIC_ASSERT(offsetof(KadraResult, keyCapacity) == 20, "keyCapacity at 20");
KADRA_STATIC_ASSERT(offsetof(KadraResult, scenesHandle) == 24, "scenesHandle at 24");
KADRA_STATIC_ASSERT(offsetof(KadraResult, scenes) == 32, "scenes pointer at 32");
KADRA_STATIC_ASSERT(offsetof(KadraResult, sceneCount) == 40, "sceneCount at 40");
KADRA_STATIC_ASSERT(offsetof(KadraResult, sceneCapacity) == 44, "sceneCapacity at 44");
KADRA_STATIC_ASSERT(offsetof(KadraResult, mainSectionCount) == 48, "mainSectionCount at 48");
#endif
