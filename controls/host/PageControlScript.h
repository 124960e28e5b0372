#pragma once
// The script injected into every page of the view: on content pages it replaces each
// <object classid="clsid:..."> of a registered control class by a placeholder element (the
// object's id, class, style and size kept), declares it to the container with its <param>s,
// reports the placeholders' boxes on load, scroll, resize and layout change, and puts the
// control's scripting members on the placeholder: properties read the mirrored values, methods
// answer with promises. [UI thread]

#include "platform/com/Guid.h"

#include <QWebEngineScript>

#include <vector>

namespace pagehost {

/// The name of the container's object in the view's channel.
inline constexpr char kContainerObjectName[] = "zolmPageControls";

/// The script for the control classes `classes`.
QWebEngineScript PageControlScript(const std::vector<CLSID>& classes);

} // namespace pagehost
