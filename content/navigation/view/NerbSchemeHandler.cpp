/*
 * Passes each request job the engine starts straight to ContentJob::Serve.
 */
#include "content/navigation/view/NerbSchemeHandler.h"

#include "content/navigation/view/ContentJob.h"

namespace navigation {

void NerbSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) { ContentJob::Serve(job); }

} // namespace navigation
