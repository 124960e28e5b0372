#include "chordrules/rules/Families.h"

namespace chordrules {

// TODO: the families of two to nine pitch runs and the fallback family are being written one
// by one; until each lands here it applies to no segment and the main rule goes on.
bool ThreeRunFamily(const FamilyArgs&, Term&) { return false; }
bool FourRunFamily(const FamilyArgs&, Term&) { return false; }
bool FiveRunFamily(const FamilyArgs&, Term&) { return false; }
bool SixRunFamily(const FamilyArgs&, Term&) { return false; }
bool SevenRunFamily(const FamilyArgs&, Term&) { return false; }
bool EightRunFamily(const FamilyArgs&, Term&) { return false; }
bool NineRunFamily(const FamilyArgs&, Term&) { return false; }
bool FallbackFamily(const FamilyArgs&, Term&) { return false; }

}  // namespace chordrules
