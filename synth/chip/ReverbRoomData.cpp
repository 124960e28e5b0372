#include "synth/chip/ReverbRoomData.h"

// The room reverbs' tables. The first entries of each are the design's; the rest were chosen
// as said at each table.
namespace synth {

// Chosen beyond the given start (145, 232, 290, 377, 436, 523): the even entries step by
// 145.2 hundredths of a millisecond, each odd entry lies 87 above the one before, up to
// 98.7 ms at the largest dimension (depth 104 plus wall variation 30).
const uint16_t kRoomDimensions[kRoomDimensionCount] = {
    145, 232, 290, 377, 436, 523, 581, 668, 726, 813, 871, 958,
    1016, 1103, 1162, 1249, 1307, 1394, 1452, 1539, 1597, 1684, 1742, 1829,
    1888, 1975, 2033, 2120, 2178, 2265, 2323, 2410, 2468, 2555, 2614, 2701,
    2759, 2846, 2904, 2991, 3049, 3136, 3194, 3281, 3340, 3427, 3485, 3572,
    3630, 3717, 3775, 3862, 3920, 4007, 4066, 4153, 4211, 4298, 4356, 4443,
    4501, 4588, 4646, 4733, 4792, 4879, 4937, 5024, 5082, 5169, 5227, 5314,
    5372, 5459, 5518, 5605, 5663, 5750, 5808, 5895, 5953, 6040, 6098, 6185,
    6244, 6331, 6389, 6476, 6534, 6621, 6679, 6766, 6824, 6911, 6970, 7057,
    7115, 7202, 7260, 7347, 7405, 7492, 7550, 7637, 7696, 7783, 7841, 7928,
    7986, 8073, 8131, 8218, 8276, 8363, 8422, 8509, 8567, 8654, 8712, 8799,
    8857, 8944, 9002, 9089, 9148, 9235, 9293, 9380, 9438, 9525, 9583, 9670,
    9728, 9815, 9874,
};

// Chosen beyond the given start (161, 149, 144, 137): falling by 4.5 % a step, so that only
// the smallest rooms (bytes 56 and above, dimension values up to 22) move their decay index up.
const uint8_t kRoomDimensionBytes[kRoomDimensionCount] = {
    161, 149, 144, 137, 131, 125, 119, 114, 109, 104, 99, 95,
    91, 86, 83, 79, 75, 72, 69, 66, 63, 60, 57, 55,
    52, 50, 48, 45, 43, 41, 40, 38, 36, 34, 33, 31,
    30, 29, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18,
    17, 16, 16, 15, 14, 14, 13, 12, 12, 11, 11, 10,
    10, 9, 9, 9, 8, 8, 8, 7, 7, 7, 6, 6,
    6, 5, 5, 5, 5, 5, 4, 4, 4, 4, 4, 3,
    3, 3, 3, 3, 3, 3, 2, 2, 2, 2, 2, 2,
    2, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0,
};

const int8_t kRoomDecayOffsets[3][3] = {{0, 0, 2}, {0, 0, 0}, {-2, 0, 2}};

}  // namespace synth
