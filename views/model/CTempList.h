#pragma once
// CTempList: a temporary list of song items (track, block, event) that deletes everything it
// holds when it goes.

#include "song/CVelmoDoc.h"
#include "views/model/OwningList.h"

namespace views {

using CTempList = OwningList<song::CPosObj>;

} // namespace views
