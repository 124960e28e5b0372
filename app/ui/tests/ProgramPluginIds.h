#pragma once
// The class ids of the program's own plug-ins, as the journeys open and look them up.

namespace app::testing {

inline constexpr char kLyrics[] = "{D2085ACF-0B42-45A8-A8BB-29810A1E1A47}";
inline constexpr char kLesson[] = "{2F197520-D9D4-11D6-BC06-0020ED3988CE}";
inline constexpr char kChordForms[] = "{17D282A3-7D2A-449C-921E-37EEBE9DC02D}";
inline constexpr char kMixer[] = "{F4A32D01-0208-4A94-8078-8F8A590AB1DD}";
inline constexpr char kArranger[] = "{D6BC96B5-BF34-4596-9FDB-C44E0F7E0E0D}";
inline constexpr char kSoftSynthHost[] = "{F4EB6540-9973-45FB-B903-28F612A63B56}";

} // namespace app::testing
