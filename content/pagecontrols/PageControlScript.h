#pragma once
// The script injected into every page of the view: on content pages, once the page's channel
// is up, it replaces each <object classid="clsid:..."> of a registered control class by a
// placeholder element (the object's id, class, style and size kept), declares it to the container with its <param>s,
// reports the placeholders' boxes on load, scroll, resize and layout change, and puts the
// control's scripting members on the placeholder: properties read the mirrored values, methods
// answer with promises. [UI thread]

#include "platform/com/Guid.h"

#include <QStringList>
#include <QWebEngineScript>

#include <vector>

namespace pagehost {

/// What the view's own script at document creation offers the page: a promise of the page's
/// one QWebChannel client, on content pages at least.
inline constexpr char kChannelPromiseName[] = "zolmChannel";

/// The name of the container's object in the view's channel.
inline constexpr char kContainerObjectName[] = "zolmPageControls";

/// The script, which reads the control classes from the container's channel object.
QWebEngineScript PageControlScript();
/// `classes` as the script compares them: upper case, without braces.
QStringList PageControlClassList(const std::vector<CLSID>& classes);

} // namespace pagehost
