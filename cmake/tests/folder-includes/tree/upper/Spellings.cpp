// The allowed include in the other two spellings.
#include <lower/Lower.h>

#include "../lower/sub/Inner.h"
