// The forbidden include one level down: the bottom part reaches up into the top part.
#include "upper/top/Top.h"
