// The forbidden include spelt with angle brackets.
#include <upper/Upper.h>
