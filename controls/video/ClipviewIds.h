#pragma once
// The identities, window messages, menu commands and texts of the video control.

#include "platform/com/Guid.h"
#include "platform/sys/MessageTarget.h"

#include <cstddef>

namespace video {

inline constexpr CLSID kClsidNerbVideo = com::GuidLiteral("{080D50CD-7895-4F39-ADEF-168AD2A399E3}");
inline constexpr GUID kLibClipview = com::GuidLiteral("{CDF79709-C2D4-4B09-92EF-6BE5DA0053E5}");
inline constexpr char kClipviewProgId[] = "Clipview.NerbVideo.1";
inline constexpr char kClipviewVersionIndependentProgId[] = "Clipview.NerbVideo";
inline constexpr char kClipviewClassName[] = "NerbVideo Class";
/// The miscellaneous status bits the control registers, and its toolbox picture.
inline constexpr unsigned kClipviewMiscStatus = 131473;
inline constexpr int kToolboxBitmap = 101;
/// Where the program finds the help file of a class: a value named by its class id.
inline constexpr char kQuickHelpFile[] = "ZolmVideo.chm";

/// The window's messages: graph events, a clip time (lParam), and the posts of the player's
/// and the clock's threads (a transport change with wParam 1 for playing, a stalled clock, a
/// new clock speed).
inline constexpr UINT WM_VIDEO_GRAPHEVENT = 0x8001;
inline constexpr UINT WM_VIDEO_SETTIME = 0x8003;
inline constexpr UINT WM_VIDEO_TRANSPORT = 0x8004;
inline constexpr UINT WM_VIDEO_CLOCKSTALL = 0x8005;
inline constexpr UINT WM_VIDEO_RATE = 0x8006;

/// The view modes.
enum ViewMode : int { kFitToWindow = 0, kActualSize = 1, kDoubleSize = 2, kFullScreen = 3 };

/// The commands of the context menu.
inline constexpr int kCommandFitToWindow = 32768;
inline constexpr int kCommandMirror = 32769;
inline constexpr int kCommandActualSize = 32770;
inline constexpr int kCommandDoubleSize = 32771;
inline constexpr int kCommandFullScreen = 32772;

/// The texts: "Video not loaded", "Loading Video" and the help file beside the module.
inline constexpr unsigned kStringNotLoaded = 101;
inline constexpr unsigned kStringLoading = 102;
inline constexpr unsigned kStringHelpFile = 103;

/// The largest clip the control reads from its page.
inline constexpr std::size_t kMaxClipBytes = 256u * 1024 * 1024;

/// String `id` of the control's string table; "" for an unknown id.
const char* ClipviewString(unsigned id);

} // namespace video
