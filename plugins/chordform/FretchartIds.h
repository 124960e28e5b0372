#pragma once
// Identifiers of the chord-form plug-in: its class ids, the messages its document posts to the
// chord-form view, and its registry settings.

#include "platform/com/Guid.h"
#include "platform/sys/SysTypes.h"

namespace chordform {

/// The document the host creates when the user opens the plug-in.
inline constexpr CLSID kClsidFretchartDocument = com::GuidLiteral("{17D282A3-7D2A-449C-921E-37EEBE9DC02D}");
/// The plug-in's property page (its main frame).
inline constexpr CLSID kClsidFretchartPage = com::GuidLiteral("{5F0BB9D5-9AF3-4B9D-9662-8992AF4D6EA4}");

/// Messages to the view. RELOAD: wParam 1 resets the capo to the song's, lParam 1 reads the
/// project values; the others carry 0 and 0.
inline constexpr UINT WM_CHORDFORM_RELOAD = 0x8001;     ///< connection or song changed
inline constexpr UINT WM_CHORDFORM_TIME = 0x8002;       ///< the song time moved
inline constexpr UINT WM_CHORDFORM_TRANSPOSE = 0x8003;  ///< the song's transposition changed
inline constexpr UINT WM_CHORDFORM_HIGH = 0x8004;       ///< CHORD_HIGH_POSITION changed
inline constexpr UINT WM_CHORDFORM_CAPO = 0x8005;       ///< CHORD_CAPO changed

/// Registry values (DWORD) under the plug-in's own key in HKEY_LOCAL_MACHINE.
inline constexpr const char* kSongChordFormValue = "SongChordForm";
inline constexpr const char* kDisplayOffsetValue = "DisplayOffset";
/// How far the display runs ahead of the song position without a setting.
inline constexpr int kDefaultDisplayOffsetMs = 200;

} // namespace chordform
