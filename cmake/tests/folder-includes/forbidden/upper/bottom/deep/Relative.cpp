// The forbidden include one level down, spelt relative to the including file's folder.
#include "../../top/Top.h"
