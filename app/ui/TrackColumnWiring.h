#pragma once
// TrackColumnWiring: while it lives, the track columns of every song window answer from the
// application (port order, audio setup, tone maps) and the Voice cell opens the track voice
// dialog. The frame holds one; what was installed before comes back when it goes. [UI thread]

#include "app/AppColumnServices.h"
#include "views/ui/columns/CVoiceColumn.h"

namespace app {

class TrackColumnWiring {
 public:
  explicit TrackColumnWiring(CVelmoApp& app);
  ~TrackColumnWiring();
  TrackColumnWiring(const TrackColumnWiring&) = delete;
  TrackColumnWiring& operator=(const TrackColumnWiring&) = delete;

 private:
  AppColumnServices m_services;
  views::ColumnServices* m_previousServices;
  views::TrackVoiceDialogRunner m_previousRunner;
};

} // namespace app
