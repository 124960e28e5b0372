// The forbidden include spelt relative to the including file's folder.
#include "../../upper/Upper.h"
