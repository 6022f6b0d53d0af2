// The model's profile rules, shared by the library's entry and the programs
// (through the static library wbmodel_profile, not through an export): what
// the model accepts, its layer grid and the soil carried over to it, and the
// layers the day's fraction of available water is taken over.
#pragma once

#include <cstdint>

#include "model/state.h"

namespace wbm {

// Standard bottoms of the model layers, cm: thin near the surface, 25 cm below 100 cm.
inline constexpr float STANDARD_DEPTH[MAXL + 1] = {
    0.0f,   2.0f,   7.0f,   15.0f,  26.0f,  40.0f,  57.0f,  77.0f,  100.0f, 125.0f, 150.0f,
    175.0f, 200.0f, 225.0f, 250.0f, 275.0f, 300.0f, 325.0f, 350.0f, 375.0f, 400.0f};

// The soil profile as the caller holds it: soil-file layer L in slot L,
// L = 1..NLAYR (slot 0 is not read). The arrays are read only when NLAYR lies
// in 1..MAXL.
struct SoilFile {
    int32_t NLAYR;
    const float* SLB;    // bottom of each layer, cm
    const float* SDUL;   // drained upper limit, cm3/cm3
    const float* SLLL;   // lower limit, cm3/cm3
    const float* SSAT;   // saturated water content, cm3/cm3
    const float* RWUCN;  // greatest root water uptake, cm/day
    const float* SSKS;   // macropore conductivity, cm/day
    const float* SWCX;   // matrix conductivity, cm/day
    const float* InitSW; // water content at the start, cm3/cm3
};

// The soil profile and run values the rules look at, as the entry receives them.
struct RunProfile {
    SoilFile soil;
    float IRDEP;   // management depth, cm
    float PHYL;    // phyllochron, deg C day per leaf
    int32_t PLDAY; // planting day of year
};

// Why the model cannot run on a profile, in the order they are checked.
enum class ProfileFault {
    NONE,
    LAYER_COUNT,        // NLAYR outside 1..MAXL
    BOTTOM,             // SLB(layer) not a finite depth below the layer above
    SOIL_VALUE,         // a property of `layer` is not a finite number
    MANAGEMENT_DEPTH,   // IRDEP not greater than 0
    PHYLLOCHRON,        // PHYL 0 or not finite: leaf number divides by it
    NO_AVAILABLE_WATER, // DUL equals LL over the layers of the management depth
    PLANTING_DAY,       // PLDAY negative
};

struct ProfileCheck {
    ProfileFault fault; // NONE when the model can run
    int32_t layer;      // the soil-file layer of BOTTOM and SOIL_VALUE, else 0
};

// The first rule the profile breaks.
ProfileCheck check_profile(const RunProfile& p);

// Fits the standard grid in DEPTH (slots 0..MAXL, as on entry) to a profile
// ending at SLB(NLAYR): returns NL and adjusts DEPTH(NL - 1), DEPTH(NL);
// DLAYR(1..NL) = the thicknesses, cm.
int32_t LAYERGRID(int32_t NLAYR, const float* SLB, float* DEPTH, float* DLAYR);

// Rewrites P (soil-file values in slots 1..NLAYR) in place as depth-weighted
// means over the model layers of DEPTH; returns NL (0 when NLAYR < 1, P unchanged).
int32_t REMAP(int32_t NLAYR, const float* SLB, float* P, const float* DEPTH);

// How many model layers (of thicknesses DLAYR(1..NL)) the day's fraction is
// taken over: from the top down while the layers above end less deep than
// IRDEP, so the layer that reaches or passes IRDEP counts whole.
int32_t AWLAYERS(float IRDEP, int32_t NL, const float* DLAYR);

// The water the management depth can hold, summed as AWFRAC sums it.
struct ManagedWater {
    int32_t layers;         // model layers taken
    float layers_bottom_cm; // bottom of the last layer taken (their thicknesses summed), cm
    float dul_cm;           // sum of DUL x DLAYR over them, cm
    float ll_cm;            // sum of LL x DLAYR over them, cm
};

// The layers AWLAYERS takes of a model grid (DLAYR, DUL and LL in slots
// 1..NL) and the water they hold, summed from the top down as AWFRAC sums SW.
ManagedWater held_water(float IRDEP, int32_t NL, const float* DLAYR, const float* DUL,
                        const float* LL);

// The grid and the remapped DUL and LL of an accepted profile (check_profile
// gives NONE, or at least LAYER_COUNT and BOTTOM are not broken), taken over
// IRDEP. The available water is dul_cm - ll_cm; a day's fraction F leaves
// (1 - F) x (dul_cm - ll_cm) cm to fill.
ManagedWater managed_water(const RunProfile& p);

} // namespace wbm
