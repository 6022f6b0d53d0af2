// Transpiration of a day. The demand is a share of PET growing with the leaf
// area, never more than soil evaporation left of PET; each rooted layer can
// supply water in proportion to its available water and root density, up to
// RWUCON, and all uptakes are scaled down together when they exceed the demand.
#pragma once

#include "model/state.h"

namespace wbm {

// Reads PET, ES, LAI and the layers (DLAYR, LL, RLD, RWUCON, NL). Updates SW;
// sets EPP and EP (cm). Without leaves (LAI <= 0.0) EP = 0.0 and nothing else
// changes.
void TRANSP(ModelState& s);

} // namespace wbm
