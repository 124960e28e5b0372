// The forbidden include one level down, spelt with angle brackets.
#include <upper/top/Top.h>
