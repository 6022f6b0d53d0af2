/*
 * Decides whether a soil profile can be run and carries its layers over to the model's grid.
 * check_profile goes from the layer count to the values, because each later test relies on the
 * earlier ones, and it ends up calling managed_water itself. That function runs LAYERGRID, then
 * REMAP on the depths LAYERGRID adjusted, then held_water on the result. Layer arrays count from
 * slot 1.
 */
#include "model/profile.h"

#include <cmath>
#include <initializer_list>

namespace wbm {

namespace {

constexpr float THIN_LAST_LAYER = 15.0f; // cm: a thinner last layer is merged with the one above

// The first soil-file layer whose bottom is not a finite depth below the
// layer above (the surface for layer 1), or 0 when all are.
int32_t first_bad_bottom(int32_t NLAYR, const float* SLB) {
    float above = 0.0f;
    for (int32_t L = 1; L <= NLAYR; ++L) {
        // The negated comparison also refuses a layer of zero thickness.
        if (!std::isfinite(SLB[L]) || !(SLB[L] > above)) return L;
        above = SLB[L];
    }
    return 0;
}

// The first soil-file layer with a property that is not a finite number, or 0.
int32_t first_bad_value(const SoilFile& soil) {
    for (int32_t L = 1; L <= soil.NLAYR; ++L) {
        for (const float* v :
             {soil.SDUL, soil.SLLL, soil.SSAT, soil.RWUCN, soil.SSKS, soil.SWCX, soil.InitSW})
            if (!std::isfinite(v[L])) return L;
    }
    return 0;
}

} // namespace

ProfileCheck check_profile(const RunProfile& p) {
    const SoilFile& soil = p.soil;
    if (soil.NLAYR < 1 || soil.NLAYR > MAXL) return {ProfileFault::LAYER_COUNT, 0};
    if (const int32_t L = first_bad_bottom(soil.NLAYR, soil.SLB)) return {ProfileFault::BOTTOM, L};
    if (const int32_t L = first_bad_value(soil)) return {ProfileFault::SOIL_VALUE, L};
    // Written as a negation so that NaN is refused too.
    if (!(p.IRDEP > 0.0f)) return {ProfileFault::MANAGEMENT_DEPTH, 0};
    if (!std::isfinite(p.PHYL) || p.PHYL == 0.0f) return {ProfileFault::PHYLLOCHRON, 0};
    // Needs the layer count and bottoms accepted above, since it indexes fixed arrays by them.
    const ManagedWater water = managed_water(p);
    if (water.dul_cm == water.ll_cm) return {ProfileFault::NO_AVAILABLE_WATER, 0};
    if (p.PLDAY < 0) return {ProfileFault::PLANTING_DAY, 0};
    return {ProfileFault::NONE, 0};
}

int32_t LAYERGRID(int32_t NLAYR, const float* SLB, float* DEPTH, float* DLAYR) {
    int32_t J = 1;
    for (int32_t I = 1; I <= NLAYR; ++I) {
        while (DEPTH[J] < SLB[I] && J < MAXL) ++J;
    }
    const int32_t NL = J;
    // A profile deeper than the standard grid is cut off at the grid's last depth.
    DEPTH[NL] = SLB[NLAYR] < DEPTH[MAXL] ? SLB[NLAYR] : DEPTH[MAXL];
    DLAYR[1] = DEPTH[1];
    if (NL > 1) {
        for (int32_t K = 2; K <= NL; ++K) DLAYR[K] = DEPTH[K] - DEPTH[K - 1];
        // The last two layers are evened out and NL stays the same. With a bottom at 60 cm they
        // are 17 and 3 cm thick, so both become 10 and the boundary moves from 57 to 50.
        if (DLAYR[NL - 1] > DLAYR[NL] && DLAYR[NL] < THIN_LAST_LAYER) {
            DLAYR[NL] = (DLAYR[NL - 1] + DLAYR[NL]) / 2.0f;
            DLAYR[NL - 1] = DLAYR[NL];
            DEPTH[NL - 1] = DEPTH[NL - 2] + DLAYR[NL - 1];
        }
    }
    return NL;
}

// The soil-file index only moves forward. Results are kept apart until the end
// because P's slots still hold the soil-file values being read.
int32_t REMAP(int32_t NLAYR, const float* SLB, float* P, const float* DEPTH) {
    if (NLAYR < 1) return 0;
    float result[MAXL + 1];
    int32_t NL = MAXL;
    int32_t I = 1;
    float ZI = 0.0f, ZJ = 0.0f;
    for (int32_t J = 1; J <= MAXL; ++J) {
        float THK = 0.0f, SUM = 0.0f;
        bool last = false;
        for (;;) {
            float ZT = ZJ > ZI ? ZJ : ZI;
            float ZB = DEPTH[J] < SLB[I] ? DEPTH[J] : SLB[I];
            // Adds the overlap of model layer J with soil layer I. For soil bottoms at 10 and 30
            // cm holding 0.2 and 0.3, model layer 7 to 15 gets (3 x 0.2 + 5 x 0.3) / 8 = 0.2625.
            THK = THK + (ZB - ZT);
            SUM = SUM + P[I] * (ZB - ZT);
            if (DEPTH[J] < SLB[I]) break;
            if (I == NLAYR) {
                last = true;
                break;
            }
            ZI = SLB[I];
            ++I;
        }
        result[J] = THK > 0.0f ? SUM / THK : P[I];
        ZJ = DEPTH[J];
        if (last) {
            NL = J;
            break;
        }
    }
    // Slots above NL keep their soil-file values.
    for (int32_t J = 1; J <= NL; ++J) P[J] = result[J];
    return NL;
}

// With bottoms at 26 and 40 cm, an IRDEP of 30 takes the layer down to 40, while 26 stops at 26.
int32_t AWLAYERS(float IRDEP, int32_t NL, const float* DLAYR) {
    float Z = 0.0f;
    int32_t L = 0;
    while (IRDEP > Z && L < NL) Z = Z + DLAYR[++L];
    return L;
}

ManagedWater held_water(float IRDEP, int32_t NL, const float* DLAYR, const float* DUL,
                        const float* LL) {
    ManagedWater water{AWLAYERS(IRDEP, NL, DLAYR), 0.0f, 0.0f, 0.0f};
    for (int32_t L = 1; L <= water.layers; ++L) {
        water.layers_bottom_cm = water.layers_bottom_cm + DLAYR[L];
        water.dul_cm = water.dul_cm + DUL[L] * DLAYR[L];
        water.ll_cm = water.ll_cm + LL[L] * DLAYR[L];
    }
    return water;
}

ManagedWater managed_water(const RunProfile& p) {
    float DEPTH[MAXL + 1], DLAYR[MAXL + 1] = {}, DUL[MAXL + 1] = {}, LL[MAXL + 1] = {};
    // Copied because LAYERGRID changes the depths it is given.
    for (int J = 0; J <= MAXL; ++J) DEPTH[J] = STANDARD_DEPTH[J];
    const SoilFile& soil = p.soil;
    for (int32_t L = 1; L <= soil.NLAYR; ++L) {
        DUL[L] = soil.SDUL[L];
        LL[L] = soil.SLLL[L];
    }
    int32_t NL = LAYERGRID(soil.NLAYR, soil.SLB, DEPTH, DLAYR);
    NL = REMAP(soil.NLAYR, soil.SLB, DUL, DEPTH);
    REMAP(soil.NLAYR, soil.SLB, LL, DEPTH);

    return held_water(p.IRDEP, NL, DLAYR, DUL, LL);
}

} // namespace wbm
