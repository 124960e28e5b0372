// Test code is not held to the folder lines: a test of the lower folder may run the upper one.
#include "upper/Upper.h"
