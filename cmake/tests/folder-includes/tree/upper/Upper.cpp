// The allowed include: the upper folder builds on the lower one.
#include "lower/Lower.h"

int UpperValue() { return LowerValue() + 1; }
