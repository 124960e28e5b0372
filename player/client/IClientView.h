#pragma once
// A view of a player client document: it receives the document's changes synchronously
// (OnUpdate) and the document's private window messages at its message window (1124: song
// position, 1125 to 1128: plug-in document operations).

#include "platform/com/WinTypes.h"
#include "platform/sys/MessageTarget.h"

class CObject;

namespace pluginclients {

/// Private window messages a player client document sends to its views.
inline constexpr UINT kMsgPlayerTime = 1124;      ///< lParam: the low 32 bits of the tick
inline constexpr UINT kMsgViewNotify = 1125;      ///< lParam: a byte value
inline constexpr UINT kMsgViewPosition = 1126;    ///< wParam: byte, lParam: b << 16 | a
inline constexpr UINT kMsgViewQueryA = 1127;      ///< wParam, lParam: LONG* result
inline constexpr UINT kMsgViewQueryB = 1128;

class IClientView {
 public:
  virtual ~IClientView() = default;
  /// The window that receives the document's private messages; null when the view has none.
  /// [any thread]
  virtual sys::HWND MessageWindow() const = 0;
  /// A change of the document: `hint` and `hintObject` (for player notifications a CMPmsg,
  /// valid only during the call) say what changed. [UI thread]
  virtual void OnUpdate(IClientView* sender, LPARAM hint, CObject* hintObject) = 0;
};

} // namespace pluginclients
