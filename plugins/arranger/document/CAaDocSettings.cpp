/*
 * Stores and loads the settings in one fixed field order, which both branches must share; storing
 * writes version 1 and 0 whatever the version members hold.
 */
#include "plugins/arranger/document/CAaDocSettings.h"

#include "platform/archive/CArchive.h"

namespace arranger {

void CAaDocSettings::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << std::uint16_t{1} << std::uint16_t{0} << introChoice << endingChoice << partSwitchesA << partSwitchesB
       << genre << style << shown << arrangementPresent << emphasis;
  } else {
    ar >> versionMajor >> versionMinor >> introChoice >> endingChoice >> partSwitchesA >> partSwitchesB >> genre >>
        style >> shown >> arrangementPresent >> emphasis;
  }
}

} // namespace arranger
