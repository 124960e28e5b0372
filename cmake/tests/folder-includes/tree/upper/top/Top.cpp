// The upper folder's top part builds on its bottom part, in each spelling, and on the lower folder.
#include <upper/bottom/Bottom.h>

#include "../bottom/Bottom.h"
#include "lower/Lower.h"
#include "upper/bottom/Bottom.h"

int TopValue() { return BottomValue() + LowerValue(); }
