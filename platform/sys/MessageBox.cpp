/*
 * Passes each box request to the service held in a process-wide slot, and works out which button
 * counts as the default when no one is there to choose.
 */
#include "platform/sys/MessageBox.h"

#include <cstdio>
#include <iterator>

namespace sys {

namespace {

// The statics are built on first use; `fallback` comes first because the slot is constructed from
// it, and so it is also destroyed last.
ServiceSlot<MessageBoxService>& MessageBoxSlot() {
  static StderrMessageBoxService fallback;
  static ServiceSlot<MessageBoxService> slot(fallback);
  return slot;
}

} // namespace

int DefaultMessageBoxAnswer(UINT type) {
  struct ButtonSet {
    UINT count;
    int buttons[3];
  };
  // Indexed by the button-set bits, so the rows must stay in the order of the MB_ values 0 to 6.
  static constexpr ButtonSet kSets[] = {
      {1, {IDOK}},                             // MB_OK
      {2, {IDOK, IDCANCEL}},                   // MB_OKCANCEL
      {3, {IDABORT, IDRETRY, IDIGNORE}},       // MB_ABORTRETRYIGNORE
      {3, {IDYES, IDNO, IDCANCEL}},            // MB_YESNOCANCEL
      {2, {IDYES, IDNO}},                      // MB_YESNO
      {2, {IDRETRY, IDCANCEL}},                // MB_RETRYCANCEL
      {3, {IDCANCEL, IDTRYAGAIN, IDCONTINUE}}, // MB_CANCELTRYCONTINUE
  };
  const UINT set = type & MB_TYPEMASK;
  if (set >= std::size(kSets)) {
    return IDOK;
  }
  // MB_DEFBUTTON2 (0x100) becomes index 1, so with MB_YESNO the answer is IDNO; MB_DEFBUTTON3
  // gives index 2, past that set's two buttons, and falls back to IDYES.
  const UINT button = (type & MB_DEFMASK) >> 8;
  return kSets[set].buttons[button < kSets[set].count ? button : 0];
}

int StderrMessageBoxService::Show(const MessageBoxRequest& request) {
  std::fprintf(stderr, "%s: %s (message %u)\n", request.caption.c_str(), request.text.c_str(),
               request.stringId);
  return DefaultMessageBoxAnswer(request.type);
}

MessageBoxService* SetMessageBoxService(MessageBoxService* service) {
  return MessageBoxSlot().Set(service);
}

MessageBoxService& CurrentMessageBoxService() {
  return MessageBoxSlot().Get();
}

int MessageBox(UINT stringId, std::string_view text, std::string_view caption, UINT type) {
  return CurrentMessageBoxService().Show(
      MessageBoxRequest{stringId, std::string(text), std::string(caption), type});
}

} // namespace sys
