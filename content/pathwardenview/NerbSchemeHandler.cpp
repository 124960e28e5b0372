/*
 * Passes each engine request straight to ContentJob::Serve and keeps no state.
 */
#include "content/pathwardenview/NerbSchemeHandler.h"

#include "content/pathwardenview/ContentJob.h"

namespace pathwardenview {

void NerbSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) { ContentJob::Serve(job); }

} // namespace pathwardenview
