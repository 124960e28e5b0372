#pragma once
// A header of the upper folder's bottom part; it includes nothing of the top part.

inline int BottomValue() { return 2; }
