#pragma once
// The registered messages of the skinned windows and the commands their buttons send.

#include "platform/sys/SysTypes.h"

namespace windows {

/// A button's click: wParam the button's command id, lParam 0.
UINT ZolmButtonMessage();
/// Sent after a skin load: every window re-reads its skin elements and repaints.
UINT ZolmSkinUpdateMessage();

/// Command ids of the main frame, the tool windows and the side bars.
inline constexpr int kCommandClose = 8100;
inline constexpr int kCommandMaximize = 8101;
inline constexpr int kCommandMinimize = 8102;  ///< also a pane's and tool window's roll-up
inline constexpr int kCommandTitle = 8030;
inline constexpr int kCommandAction = 8025;
inline constexpr int kCommandAbout = 8026;
inline constexpr int kCommandToolMaximize = 8027;
inline constexpr int kCommandPin = 8028;
inline constexpr int kCommandLock = 8029;
inline constexpr int kCommandOnline = 8031;
inline constexpr int kCommandCollapseLeft = 8034;
inline constexpr int kCommandCollapseRight = 8035;
/// The docked gripper's close button: closes whatever the close lock says.
inline constexpr int kCommandGripperClose = 8104;

/// The package library's update messages.
inline constexpr UINT kLibraryUpdateComplete = 0x3402;

} // namespace windows
