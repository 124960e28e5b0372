#pragma once
// Window messages from code below the user interface. The UI registers a MessageTarget for
// each window that receives messages and hands its id (an HWND) to the code that posts; a
// posted message reaches the target's Post (the UI queues it for its own thread), a sent one
// its Send (the UI answers on its own thread while the sender waits). Ids are never reused,
// so posting to a window that has gone fails instead of reaching freed memory.

#include "platform/sys/SysTypes.h"

#include <memory>

namespace sys {

/// First private message numbers of a window class and of an application.
inline constexpr UINT WM_USER = 0x0400;
inline constexpr UINT WM_APP = 0x8000;

/// Id of a registered message target; null names none.
struct HWND__;
using HWND = HWND__*;

/// Receives the messages posted or sent to one registered id. Implemented by the UI layer
/// (and by FakeMessageTarget in tests).
class MessageTarget {
public:
  virtual ~MessageTarget() = default;

  /// Queues the message for the target's thread and returns at once; false when the target
  /// can no longer take messages. [any thread]
  virtual bool Post(UINT message, WPARAM wParam, LPARAM lParam) = 0;

  /// Handles the message on the target's thread and returns its result, the caller waiting
  /// for it. [any thread]
  virtual LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

/// Registers `target` and returns its new id; null for a null target. The registry keeps a
/// reference, so a target stays alive while a call on it runs. [any thread]
HWND RegisterMessageTarget(std::shared_ptr<MessageTarget> target);

/// Forgets the id; calls already running finish, later ones fail. False for an unknown id.
/// Does not wait, so it may be called from inside the target's own Send. [any thread]
bool UnregisterMessageTarget(HWND window);

/// True while `window` is registered. [any thread]
BOOL IsWindow(HWND window);

/// Posts to the registered target. FALSE for a null or unknown id or a refused post.
/// [any thread]
BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

/// Sends to the registered target and returns its result; 0 for a null or unknown id.
/// [any thread]
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace sys
