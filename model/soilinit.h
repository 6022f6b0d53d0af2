// Soil profile initialisation: the model's own layer grid, the soil properties
// carried over to it, the initial water and evaporation parameters, and the
// layer report in wbmodel.out. The grid and the remapping are the profile
// rules of model/profile.h.
#pragma once

#include <cstdint>

#include "model/profile.h"
#include "model/state.h"

namespace wbm {

// The soil profile as the caller passes it: soil-file layer L in slot L,
// L = 1..NLAYR (1 <= NLAYR <= MAXL); SLB also has slot 0.
struct SoilFile {
    int32_t NLAYR;
    float* SLB;          // bottom of each layer, cm, increasing; slot 0 is set to 0.0
    const float* SDUL;   // drained upper limit, cm3/cm3
    const float* SLLL;   // lower limit, cm3/cm3
    const float* SSAT;   // saturated water content, cm3/cm3
    const float* RWUCN;  // greatest root water uptake, cm/day
    const float* SSKS;   // macropore conductivity, cm/day
    const float* SWCX;   // matrix conductivity, cm/day
    const float* InitSW; // water content at the start of the run, cm3/cm3
};

// Builds the soil part of the state (grid, properties, SW, SWEMIN, EVCOEF,
// ZMID, PA, SWCON, the management depth's layers by AWHELD from the IRDEP
// set before, and resets POND, ROOTPH, CUMDTT, LROOT, RLD, FLUX, EVFLX), sets
// SWFRAC slots 0..365 to 0.0 and appends the layer report. ELEV in m.
void SOILINIT(ModelState& s, const SoilFile& soil, float ELEV, float* SWFRAC);

} // namespace wbm
