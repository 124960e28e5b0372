#pragma once
// A header of the upper folder's top part.

int TopValue();
