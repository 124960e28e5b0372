/*
 * Recognises the plug-in job ids and runs the job behind one: the frame supplies the plug-in and
 * the context, and a link over the block document does the rest.
 */
#include "views/ui/dialogs/JobCommand.h"

#include "views/ui/CBlkDoc.h"
#include "views/ui/CTrkBlkView.h"
#include "views/ui/ITrackViewFrame.h"
#include "views/ui/dialogs/CPluginEditLink.h"

#include <new>

namespace views {

bool IsJobCommand(std::uint16_t command) {
  // Both ranges include their ends; 32959 lies between them and is no job.
  return (command >= kCmdFirstMidiJob && command <= kCmdLastMidiJob) ||
         (command >= kCmdFirstAudioJob && command <= kCmdLastAudioJob);
}

void RunJobCommand(CTrkBlkView& view, ITrackViewFrame& frame, std::uint16_t command) {
  const std::string clsid = frame.JobPluginClsid(command);
  JobLinkContext context;
  // The context is filled last, only once plug-in and document are known.
  if (clsid.empty() || !view.BlockDocument() || !frame.FillJobContext(context)) return;
  const int eventVariantFirst = view.QueryMasterSection() ? 1 : 0;
  try {
    CPluginEditLink link(view.BlockDocument(), clsid, eventVariantFirst, std::move(context));
    link.ShowProperties();
  } catch (const std::bad_alloc&) {
    // The wrapper's plug-in group could not be made: there is no job to run.
  }
}

} // namespace views
