/*
 * Answers a click on the voice cell by letting VoiceLogic prepare a choice, passing it to the
 * installed dialog runner and handing an accepted voice back to VoiceLogic. The runner is one per
 * process, shared by all voice columns.
 */
#include "views/ui/columns/CVoiceColumn.h"

#include "song/CVelmoDoc.h"

namespace views {
namespace {

TrackVoiceDialogRunner& InstalledRunner() {
  static TrackVoiceDialogRunner runner;
  return runner;
}

} // namespace

TrackVoiceDialogRunner SetTrackVoiceDialogRunner(TrackVoiceDialogRunner runner) {
  TrackVoiceDialogRunner previous = std::move(InstalledRunner());
  InstalledRunner() = std::move(runner);
  return previous;
}

CVoiceColumn::CVoiceColumn(int width) : CTrkColumn(std::make_unique<VoiceLogic>(), width) {}

bool CVoiceColumn::OnClick(QWidget* window, int, int, song::SongTrackInfo& info) {
  CloseEditor();
  VoiceChoice choice;
  std::uint32_t message = 0;
  if (!Voice().PrepareVoiceChoice(info, choice, message)) {
    // Message 0 means refused without a notice; showing one also needs a song for its services.
    if (message && Song()) Song()->Services().ShowMessage(message, song::kMbIconWarning);
    return false;
  }
  const TrackVoiceDialogRunner& runner = InstalledRunner();
  tagMPEVENT chosen{};
  if (runner && runner(window, choice, chosen)) Voice().AcceptVoiceChoice(choice, chosen);
  return false;
}

} // namespace views
