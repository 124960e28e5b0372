/*
 * Turns the dialog's values into the song's record and lead-in settings. The two conversions copy
 * folder and punch points unchecked, so RecordFolder and KeepPunchOrdered have to be applied to
 * the form's values beforehand.
 */
#include "views/model/dialogs/RecordSettingsForm.h"

#include "platform/com/WideText.h"
#include "platform/registry/Home.h"

#include <filesystem>

namespace views {

std::string DefaultRecordingsFolder() {
  return (std::filesystem::path(registry::ZolmHome()) / "recordings").string();
}

std::string RecordFolder(std::string folder, const std::string& fallback) {
  while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  // A lone "/" is trimmed to nothing too and gives the fallback, which is returned untrimmed.
  return folder.empty() ? fallback : folder;
}

void KeepPunchOrdered(std::int32_t& punchIn, std::int32_t& punchOut, bool outChanged) {
  if (punchIn <= punchOut) return;
  // The point just edited wins, and the other is moved onto it.
  if (outChanged)
    punchIn = punchOut;
  else
    punchOut = punchIn;
}

song::RecordSettings RecordSettingsOf(const RecordForm& form) {
  song::RecordSettings record;
  record.mode = form.mode;
  record.type = form.type;
  record.punchIn = form.punchInTicks;
  record.punchOut = form.punchOutTicks;
  record.audioFolder = com::FromUtf8(form.folder);
  record.audioFileName = com::FromUtf8(form.fileName);
  record.further = form.keyboardVelocity ? 1 : 0;
  return record;
}

song::StepRecordSettings LeadInSettingsOf(const RecordForm& form) {
  song::StepRecordSettings leadIn;
  leadIn.words[0] = form.playDuringLeadIn ? kPlayDuringLeadIn : 0;
  leadIn.words[1] = form.leadInMeasures;
  leadIn.words[2] = form.chase ? 1 : 0;
  return leadIn;
}

} // namespace views
