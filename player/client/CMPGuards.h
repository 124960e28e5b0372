#pragma once
// Scoped holds of the song through a player client document.
//   CMPReadGuard:  a shared hold, released once (explicitly or when the guard goes).
//   CMPWriteGuard: an exclusive hold with an undo step; its holder ends it with the document's
//                  Unlock (flag 1 keeps the step) when the edit is done.

#include "player/client/COMPSDoc.h"

#include <string>
#include <string_view>

namespace pluginclients {

class CMPReadGuard {
 public:
  /// Takes the shared hold; a null document holds nothing. [UI thread]
  explicit CMPReadGuard(COMPSDoc* doc);
  ~CMPReadGuard() { Release(); }
  CMPReadGuard(const CMPReadGuard&) = delete;
  CMPReadGuard& operator=(const CMPReadGuard&) = delete;

  /// Ends the hold when it is held; later calls do nothing.
  void Release();
  /// True when the document exists and holds at least one shared or exclusive hold.
  bool IsValid() const;
  bool Held() const { return m_held; }

 private:
  COMPSDoc* m_doc;
  bool m_held = false;
};

class CMPWriteGuard {
 public:
  /// Takes the exclusive hold with an undo step named `undoName` (system code page text).
  CMPWriteGuard(COMPSDoc* doc, std::string_view undoName);
  /// The same with a wide name.
  CMPWriteGuard(COMPSDoc* doc, const std::wstring& undoName);
  CMPWriteGuard(const CMPWriteGuard&) = delete;
  CMPWriteGuard& operator=(const CMPWriteGuard&) = delete;

  bool Held() const { return m_held; }

 private:
  COMPSDoc* m_doc;
  bool m_held = false;
};

} // namespace pluginclients
