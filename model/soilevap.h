// Soil evaporation of a day. The share of PET that reaches the soil under the
// canopy is the potential; each layer offers water in proportion to its
// evaporation coefficient and its water above air-dry, all layers drawing up
// through the profile, and every layer gives proportionally less when together
// they offer more than the potential.
#pragma once

#include "model/state.h"

namespace wbm {

// Reads PET, LAI and the layers (DLAYR, DUL, SWEMIN, EVCOEF, NL). Updates SW;
// sets ESP, ES (cm) and EVFLX (cm upward through the top of each layer;
// EVFLX(NL) is drawn from below the profile, counted in ES, taken from no layer).
void SOILEVAP(ModelState& s);

} // namespace wbm
