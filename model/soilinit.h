// Soil profile initialisation: the model's own layer grid, the soil properties
// carried over to it, the initial water and evaporation parameters, and the
// layer report in wbmodel.out. The grid and the remapping are the profile
// rules of model/profile.h.
#pragma once

#include <cstdint>

#include "model/profile.h"
#include "model/report.h"
#include "model/state.h"

namespace wbm {

// Builds the soil part of the state (grid, properties, SW, SWEMIN, EVCOEF,
// ZMID, PA, SWCON, the management depth's layers by AWHELD from the IRDEP
// set before, and resets POND, ROOTPH, CUMDTT, LROOT, RLD, FLUX, EVFLX) from
// an accepted profile (1 <= NLAYR <= MAXL, bottoms increasing), and, when
// `report` is not null, writes the layer report into it (begun, not
// appended). ELEV in m.
void SOILINIT(ModelState& s, const SoilFile& soil, float ELEV, Report* report);

} // namespace wbm
