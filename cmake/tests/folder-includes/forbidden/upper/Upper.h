#pragma once
// A header of the upper folder.

int UpperValue();
