#include "synth/chip/VariationGroup2Data.h"

// Tables of the variation group 2 parameter maps (early reflections, distortion, amplifier,
// filter chain). Every value here was chosen for this tone generator; how is said at each.
namespace synth {

// Chosen: patterns 0 to 5 are rooms of rising size (first reflection 1 to 10 ms, last 18 to
// 82 ms, gains falling with time), 6 and 7 gated (even gains up to a hard end), 8 and 9
// reversed (gains rising with time); times and gains carry a few percent of fixed jitter and
// about a third of the taps are inverted, so that the left and right sums decorrelate.
const ReflectionTap kReflectionPatterns[10][14] = {
    {{98, 146}, {118, 144}, {148, -138}, {193, -126}, {241, -129}, {294, 121}, {383, 112},
     {448, -111}, {567, -96}, {768, 91}, {939, 87}, {1093, -77}, {1472, -75}, {1818, -69}},
    {{207, -152}, {250, 143}, {315, 134}, {362, 128}, {450, -122}, {593, 119}, {751, 106},
     {900, 102}, {1147, 100}, {1390, 82}, {1717, 87}, {2035, 72}, {2437, -66}, {3053, 55}},
    {{430, 137}, {574, 128}, {674, 131}, {854, 117}, {982, 117}, {1168, -101}, {1440, 98},
     {1764, 86}, {2181, 85}, {2766, 78}, {3370, 65}, {4163, 68}, {4853, -56}, {6097, -45}},
    {{77, -126}, {245, -120}, {416, -121}, {643, -120}, {770, 113}, {928, 115}, {1146, -107},
     {1266, -101}, {1567, -95}, {1777, -96}, {1874, 86}, {2160, 92}, {2158, -82}, {2478, 80}},
    {{686, 117}, {936, 120}, {1128, -115}, {1310, -107}, {1458, -102}, {1843, 106}, {2185, 103},
     {2330, -90}, {2581, 86}, {3151, 89}, {3415, -85}, {3789, 83}, {4223, -74}, {4656, 68}},
    {{951, 134}, {1120, -130}, {1199, 116}, {1536, 109}, {1850, 108}, {2077, -94}, {2576, 93},
     {3029, 83}, {3532, -73}, {3914, 66}, {4602, -61}, {5870, 53}, {6672, 52}, {8191, 40}},
    {{301, 104}, {562, 104}, {835, 110}, {1162, 108}, {1448, -113}, {1736, -107}, {2073, 110},
     {2364, 115}, {2612, 110}, {2928, 109}, {3138, 115}, {3586, -115}, {3742, 115}, {3826, 105}},
    {{190, -102}, {620, 108}, {973, 108}, {1362, 110}, {1769, 110}, {2235, 111}, {2539, 104},
     {2995, -101}, {3554, 99}, {3842, -99}, {4341, -105}, {4957, 108}, {4851, -102}, {5684, -102}},
    {{297, 45}, {568, 43}, {877, -58}, {1093, 65}, {1365, 76}, {1785, 73}, {1903, 91},
     {2248, 94}, {2505, 97}, {2772, -105}, {2976, -113}, {3350, -128}, {3715, -128}, {3769, -137}},
    {{206, -41}, {606, -53}, {1054, 54}, {1480, 61}, {1872, -75}, {2328, 79}, {2616, -82},
     {2918, 86}, {3360, -94}, {4028, 110}, {4165, -110}, {4662, 116}, {4948, 133}, {5531, 132}},
};

const uint8_t kReflectionTapRegs[14] = {59, 50, 58, 49, 57, 48, 56, 47, 55, 39, 54, 38, 53, 37};
const uint8_t kReflectionGainSlots[14] = {186, 159, 185, 158, 184, 157, 183, 156,
                                          182, 155, 181, 154, 180, 153};

// Chosen: 100^(v / 127) rounded, so that the room size scales the pattern from 0.1 to 10
// times on a logarithmic scale, with 64 (the default) at 1.0.
const uint8_t kReflectionRoomBytes[128] = {
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2,
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3,
    3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 5,
    6, 6, 6, 6, 7, 7, 7, 7, 8, 8, 8, 8, 9, 9, 9, 10,
    10, 11, 11, 11, 12, 12, 13, 13, 14, 14, 15, 15, 16, 16, 17, 18,
    18, 19, 20, 20, 21, 22, 23, 23, 24, 25, 26, 27, 28, 29, 30, 31,
    32, 34, 35, 36, 38, 39, 40, 42, 43, 45, 47, 48, 50, 52, 54, 56,
    58, 60, 62, 65, 67, 70, 72, 75, 78, 80, 83, 86, 90, 93, 96, 100,
};

// Chosen: 8 gain-pair steps (about 1.5 dB at mid table) per level step, 5 (the default)
// leaving the pattern's gains as stored.
const uint8_t kReflectionLevelBytes[11] = {88, 96, 104, 112, 120, 128, 136, 144, 152, 160, 168};

// Chosen: more diffusion shortens the feedback loops of the output lines from 40 to 9 ms,
// the right line 13 % longer than the left so that the two do not ring together.
const uint16_t kReflectionFeedbackTenths[11][2] = {
    {400, 452}, {340, 384}, {290, 328}, {250, 283}, {215, 243}, {185, 209},
    {160, 181}, {140, 158}, {120, 136}, {105, 119}, {90, 102}};

// Chosen: all-pass gains 0, 0.3, 0.5 and 0.7 (codes of 512): density 0 leaves the all-passes
// as plain delays.
const uint16_t kReflectionDensityGains[4] = {0, 154, 256, 358};

// Chosen: damping 1 closes the damped line's low-pass to 500 Hz, 10 opens it to 11 kHz, in
// roughly half-octave steps.
const uint8_t kReflectionDampingFrequency[11] = {0, 28, 31, 34, 37, 40, 43, 46, 49, 52, 55};

// Chosen: four amplifier voicings. Input high-pass (kind 1) and low-pass (kind 0) band-limit
// the signal before the stages, the output first-order section is a low shelf (kind 2) and the
// second-order section a peaking mid boost (kind 10): 0 bright and open, 1 dark with a low
// cut, 2 narrow with a strong mid hump, 3 wide with a presence peak.
const uint8_t kAmplifierDesigns[4][13] = {
    {1, 8, 70, 0, 54, 70, 2, 12, 68, 10, 40, 70, 20},
    {1, 12, 70, 0, 48, 70, 2, 16, 60, 10, 36, 72, 15},
    {1, 16, 70, 0, 44, 70, 2, 20, 66, 10, 30, 74, 10},
    {1, 4, 70, 0, 51, 70, 2, 8, 72, 10, 44, 66, 30}};

}  // namespace synth
