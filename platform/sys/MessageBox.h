#pragma once
// Message boxes behind a replaceable, process-wide service. Code below the user interface asks
// for a box with its string id and text; the user interface installs a service that shows real
// dialogs; the default one writes to stderr and answers with the box's default button; tests
// install a FakeMessageBoxService that records what was shown and gives scripted answers.

#include "platform/sys/ServiceSlot.h"
#include "platform/sys/SysTypes.h"

#include <string>
#include <string_view>

namespace sys {

/// Button sets (low four bits of the type).
inline constexpr UINT MB_OK = 0x0;
inline constexpr UINT MB_OKCANCEL = 0x1;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x2;
inline constexpr UINT MB_YESNOCANCEL = 0x3;
inline constexpr UINT MB_YESNO = 0x4;
inline constexpr UINT MB_RETRYCANCEL = 0x5;
inline constexpr UINT MB_CANCELTRYCONTINUE = 0x6;
inline constexpr UINT MB_TYPEMASK = 0xF;
/// Icons.
inline constexpr UINT MB_ICONERROR = 0x10;
inline constexpr UINT MB_ICONSTOP = 0x10;
inline constexpr UINT MB_ICONHAND = 0x10;
inline constexpr UINT MB_ICONQUESTION = 0x20;
inline constexpr UINT MB_ICONWARNING = 0x30;
inline constexpr UINT MB_ICONEXCLAMATION = 0x30;
inline constexpr UINT MB_ICONINFORMATION = 0x40;
inline constexpr UINT MB_ICONASTERISK = 0x40;
inline constexpr UINT MB_ICONMASK = 0xF0;
/// Default button (the first when none is given).
inline constexpr UINT MB_DEFBUTTON1 = 0x000;
inline constexpr UINT MB_DEFBUTTON2 = 0x100;
inline constexpr UINT MB_DEFBUTTON3 = 0x200;
inline constexpr UINT MB_DEFBUTTON4 = 0x300;
inline constexpr UINT MB_DEFMASK = 0xF00;
/// Modality.
inline constexpr UINT MB_APPLMODAL = 0x0000;
inline constexpr UINT MB_SYSTEMMODAL = 0x1000;
inline constexpr UINT MB_TASKMODAL = 0x2000;

/// Answers.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
inline constexpr int IDTRYAGAIN = 10;
inline constexpr int IDCONTINUE = 11;

/// One box to show.
struct MessageBoxRequest {
  UINT stringId = 0;    ///< string-table id of the text; 0 when the text has none
  std::string text;     ///< the text as shown (UTF-8)
  std::string caption;  ///< the title (UTF-8)
  UINT type = MB_OK;    ///< MB_ button set, icon, default button and modality bits
};

/// Shows message boxes. Implementations are called from any thread and must be thread-safe;
/// a user-interface service hands the box to its own thread and waits for the answer.
class MessageBoxService {
public:
  virtual ~MessageBoxService() = default;

  /// Shows `request` and returns the button chosen (IDOK, IDYES, ...). [any thread]
  virtual int Show(const MessageBoxRequest& request) = 0;
};

/// The answer of the box's default button: the button set's first, second, ... button as the
/// MB_DEFBUTTON bits say (the first when the set has fewer buttons). IDOK for an unknown set.
/// [any thread]
int DefaultMessageBoxAnswer(UINT type);

/// The default service: writes "caption: text" (and the string id) to stderr and returns
/// DefaultMessageBoxAnswer.
class StderrMessageBoxService final : public MessageBoxService {
public:
  int Show(const MessageBoxRequest& request) override;
};

/// Makes `service` the current one (null restores the default) and returns the one it
/// replaces (never null). The service must outlive every call that may still use it.
/// [any thread; normally the UI thread at start-up]
MessageBoxService* SetMessageBoxService(MessageBoxService* service);

/// The current service. [any thread]
MessageBoxService& CurrentMessageBoxService();

/// Shows a box through the current service and returns its answer. [any thread]
int MessageBox(UINT stringId, std::string_view text, std::string_view caption, UINT type);

/// Installs a message-box service for the lifetime of the guard.
using ScopedMessageBoxService = ScopedService<MessageBoxService, &SetMessageBoxService>;

} // namespace sys
