#include "chordrules/rules/Families.h"

namespace chordrules {

// TODO: the families of five to nine pitch runs are being written one
// by one; until each lands here it applies to no segment and the main rule goes on.
bool FiveRunFamily(const FamilyArgs&, Term&) { return false; }
bool SixRunFamily(const FamilyArgs&, Term&) { return false; }
bool SevenRunFamily(const FamilyArgs&, Term&) { return false; }
bool EightRunFamily(const FamilyArgs&, Term&) { return false; }
bool NineRunFamily(const FamilyArgs&, Term&) { return false; }

}  // namespace chordrules
