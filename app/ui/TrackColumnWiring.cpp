/*
 * Installs the application's column services and voice dialog runner for as long as the object
 * lives. Both are global settings of the views, so the previous values are kept and put back.
 */
#include "app/ui/TrackColumnWiring.h"

#include "views/ui/dialogs/CTrackVoiceDlg.h"

namespace app {
namespace {

// Returns false without a song or on Cancel, and then leaves `chosen` untouched.
bool RunVoiceDialog(QWidget* parent, const views::VoiceChoice& choice, tagMPEVENT& chosen) {
  if (!choice.song) return false;
  const views::TrackVoiceRequest request{choice.voice, choice.database, choice.device, choice.port, choice.channel};
  const std::optional<tagMPEVENT> voice = views::RunTrackVoiceDlg(*choice.song, request, parent);
  if (!voice) return false;
  chosen = *voice;
  return true;
}

} // namespace

TrackColumnWiring::TrackColumnWiring(CVelmoApp& app)
    : m_services(app),
      m_previousServices(views::InstallColumnServices(&m_services)),
      m_previousRunner(views::SetTrackVoiceDialogRunner(&RunVoiceDialog)) {}

TrackColumnWiring::~TrackColumnWiring() {
  views::SetTrackVoiceDialogRunner(std::move(m_previousRunner));
  views::InstallColumnServices(m_previousServices);
}

} // namespace app
