#pragma once
#include "engine/Json.h"

namespace economy {

// The economy's share of a profile's flower record (at login, after a boost purchase, in the
// answer to a submission): the twelve amounts, the boost levels with their fractions, and the
// boost limits (3 for an account on the server).
void ApplyProfileRecord(const engine::Json& record);
// No record (the offline guest): no boosts and no limits; the amounts stay as they are.
void ApplyDefaultProfile();

} // namespace economy
