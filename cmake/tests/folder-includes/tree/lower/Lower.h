#pragma once
// A header of the lower folder; it includes nothing of the upper one.

inline int LowerValue() { return 1; }
