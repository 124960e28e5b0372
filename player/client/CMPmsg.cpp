/*
 * Supplies the run-time class data that DECLARE_DYNAMIC announces in CMPmsg.
 */
#include "player/client/CMPmsg.h"

namespace pluginclients {

IMPLEMENT_DYNAMIC(CMPmsg, CObject)

} // namespace pluginclients
