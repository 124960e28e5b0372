#include "chordrules/rules/Families.h"

namespace chordrules {

// TODO: the five-run family is not written yet; until it is, segments of five pitch runs go
// to the fallback family and the main rule's later alternatives.
bool FiveRunFamily(const FamilyArgs&, Term&) { return false; }

}  // namespace chordrules
