/* Compiles the public header as C: the records and their layout checks hold for a C caller. */
#include "chordrules/Canonet.h"

int CanonetResultSizeFromC(void)
{
  CanonetChordResult result;
  result.values[0] = 2;
  return (int)sizeof result + result.values[0] - 2;
}
