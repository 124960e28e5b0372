#pragma once
// The status texts of the analysis (code page 932 bytes) and the helpers that write them.

#include "analysis/Kadra.h"

namespace analysis {

/// Title of a successful call: "Ｋａｄｒａ".
extern const char kTitleKadra[];
/// Text of a successful call: "エラーはありません" (there are no errors).
extern const char kTextNoError[];
/// Title of a refused input: "入力データエラー" (input data error).
extern const char kTitleInputError[];
/// "１つ以上の音符を指定してください" (give at least one note).
extern const char kTextNoNotes[];
/// "休符以外の音符を最低でも１つ指定してください" (give at least one note that is not a rest).
extern const char kTextOnlyRests[];
/// "音符データに誤りがあります" (the note data is wrong: a pitch or length out of range).
extern const char kTextBadNoteData[];
/// "区間全体のデルタタイムに誤りがあります" (the ticks of the whole stretch are wrong).
extern const char kTextBadSectionTicks[];
/// "拍の分子に誤りがあります" (the beat numerator is wrong).
extern const char kTextBadBeatsPerMeasure[];
/// "拍のデルタタイムに誤りがあります" (the ticks of a beat are wrong).
extern const char kTextBadTicksPerBeat[];
/// "スタイルのメインセクション保有数に誤りがあります" (the style's number of main sections is wrong).
extern const char kTextBadMainSectionCount[];
/// "１つ以上の有効な音符のある区間を指定してください" (give a stretch with at least one valid note).
extern const char kTextNoValidNotes[];
/// Title of a memory shortage: "Ｋａｄｒａ：メモリ不足" (out of memory).
extern const char kTitleOutOfMemory[];
/// "メロディを短くするか、メモリを増やしてください。" (shorten the melody or add memory).
extern const char kTextOutOfMemory[];

/// Writes `ok`, `title` and `text` into the status record (texts cut to fit, NUL-terminated).
void SetStatus(KadraStatus& status, int ok, const char* title, const char* text);
/// The status of a successful call: ok 1 with kTitleKadra and kTextNoError.
void SetNoError(KadraStatus& status);
/// ok 0, kTitleInputError and the given text. Returns 0 so that a check can end with it.
int SetInputError(KadraStatus& status, const char* text);
/// ok 0, kTitleOutOfMemory and kTextOutOfMemory. Returns 0 so that a stage can end with it.
int SetOutOfMemory(KadraStatus& status);
/// SetOutOfMemory for helpers that report success as a bool: returns false.
bool FailOutOfMemory(KadraStatus& status);

} // namespace analysis
