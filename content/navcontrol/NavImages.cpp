#include "content/navcontrol/NavImages.h"

namespace navcontrol {

const int kImageBitmapIds[kImageCount] = {
    201, 202, 203, 228, 204, 205, 206, 207,  // the node kinds
    211, 214, 210, 210, 212, 215, 213, 216,  // variant 1
    219, 222, 217, 217, 220, 223, 221, 224,  // variant 2
    225, 227, 231, 232, 232, 260,            // open images of entries 0 to 5
    239,                                     // headings
    240,                                     // spare
};

int ImageIndexFor(int kind, int variant) {
  // Entry 3 is spare, so the kinds from 4 on sit at their own number.
  int base = 0;
  switch (kind) {
    case 2: base = 1; break;
    case 3: base = 2; break;
    case 4: case 5: case 6: case 7: base = kind; break;
    default: base = 0; break;
  }
  if (variant == 1) return base + 8;
  if (variant == 2) return base + 16;
  return base;
}

int OpenImageFor(int image, bool expanded) {
  if (image >= 6 && image <= 23) return image;
  const int base = image % 8;
  return expanded ? base + 24 : base;
}

} // namespace navcontrol
