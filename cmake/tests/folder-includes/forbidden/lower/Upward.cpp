// The forbidden include: the lower folder reaches up into the upper one.
#include "upper/Upper.h"
