// The tests run the panel as the module does: its application, whose template makes the
// frames and views, and its pictures compiled into the test as the module's bundle.
#include "controls/transport/CTransportApp.h"

ZOLM_PLUGIN_APP(transport::CTransportApp)
