// The profile rules the library's entry and the programs share: what the
// model accepts, and the water the management depth holds, counted as the
// day's fraction counts it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "model/awfrac.h"
#include "model/profile.h"
#include "model/soilinit.h"

using namespace wbm;

namespace {

// Three soil-file layers: 0-10, 10-30 and 30-60 cm, available water 0.20,
// 0.15 and 0.15 cm3/cm3.
struct ThreeLayers {
    float SLB[4] = {0.0f, 10.0f, 30.0f, 60.0f};
    float SDUL[4] = {0.0f, 0.30f, 0.35f, 0.40f};
    float SLLL[4] = {0.0f, 0.10f, 0.20f, 0.25f};
    float SSAT[4] = {0.0f, 0.45f, 0.45f, 0.45f};
    float RWUCN[4] = {0.0f, 0.5f, 0.5f, 0.5f};
    float SSKS[4] = {0.0f, 20.0f, 20.0f, 20.0f};
    float SWCX[4] = {0.0f, 5.0f, 5.0f, 5.0f};
    float InitSW[4] = {0.0f, 0.25f, 0.30f, 0.35f};
    int32_t NLAYR = 3;
    float IRDEP = 20.0f;
    float PHYL = 75.0f;
    int32_t PLDAY = 120;

    RunProfile profile() const {
        return RunProfile{
            {NLAYR, SLB, SDUL, SLLL, SSAT, RWUCN, SSKS, SWCX, InitSW}, IRDEP, PHYL, PLDAY};
    }
};

TEST(ProfileRules, EachFaultWithItsLayer) {
    struct Case {
        const char* what;
        void (*spoil)(ThreeLayers&);
        ProfileFault fault;
        int32_t layer;
    };
    const Case cases[] = {
        {"accepted", [](ThreeLayers&) {}, ProfileFault::NONE, 0},
        {"no layers", [](ThreeLayers& p) { p.NLAYR = 0; }, ProfileFault::LAYER_COUNT, 0},
        {"missing count", [](ThreeLayers& p) { p.NLAYR = -99; }, ProfileFault::LAYER_COUNT, 0},
        {"21 layers", [](ThreeLayers& p) { p.NLAYR = 21; }, ProfileFault::LAYER_COUNT, 0},
        {"equal bottoms", [](ThreeLayers& p) { p.SLB[2] = 10.0f; }, ProfileFault::BOTTOM, 2},
        {"bottom rising", [](ThreeLayers& p) { p.SLB[3] = 20.0f; }, ProfileFault::BOTTOM, 3},
        {"bottom at the surface", [](ThreeLayers& p) { p.SLB[1] = 0.0f; }, ProfileFault::BOTTOM, 1},
        {"bottom not a number", [](ThreeLayers& p) { p.SLB[1] = NAN; }, ProfileFault::BOTTOM, 1},
        {"DUL infinite", [](ThreeLayers& p) { p.SDUL[3] = INFINITY; }, ProfileFault::SOIL_VALUE, 3},
        {"initial water NaN", [](ThreeLayers& p) { p.InitSW[2] = NAN; }, ProfileFault::SOIL_VALUE,
         2},
        {"conductivity NaN", [](ThreeLayers& p) { p.SWCX[1] = NAN; }, ProfileFault::SOIL_VALUE, 1},
        {"depth 0", [](ThreeLayers& p) { p.IRDEP = 0.0f; }, ProfileFault::MANAGEMENT_DEPTH, 0},
        {"depth negative", [](ThreeLayers& p) { p.IRDEP = -5.0f; }, ProfileFault::MANAGEMENT_DEPTH,
         0},
        {"depth NaN", [](ThreeLayers& p) { p.IRDEP = NAN; }, ProfileFault::MANAGEMENT_DEPTH, 0},
        {"phyllochron 0", [](ThreeLayers& p) { p.PHYL = 0.0f; }, ProfileFault::PHYLLOCHRON, 0},
        {"no available water in the depth",
         [](ThreeLayers& p) {
             p.SLLL[1] = p.SDUL[1];
             p.IRDEP = 7.0f;
         },
         ProfileFault::NO_AVAILABLE_WATER, 0},
        {"planting before day 0", [](ThreeLayers& p) { p.PLDAY = -1; }, ProfileFault::PLANTING_DAY,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ThreeLayers p;
        c.spoil(p);
        const ProfileCheck check = check_profile(p.profile());
        EXPECT_EQ(check.fault, c.fault);
        EXPECT_EQ(check.layer, c.layer);
    }
}

// The grid of this profile is 2, 5, 8, 11, 14, 10, 10 cm (the last 3 cm
// merged with the 17 cm above). Available water by model layer, cm: 0.4, 1.0,
// 3 x 0.20 + 5 x 0.15 = 1.35, 1.65, 2.1, 1.5, 1.5.
TEST(ProfileRules, ManagedWaterCountsTheLayerThatPassesTheDepthWhole) {
    struct Case {
        float IRDEP;
        int32_t layers;
        float depth;
        double available_cm;
    };
    const Case cases[] = {
        {1.0f, 1, 2.0f, 0.4},    // inside the top layer: all of it
        {15.0f, 3, 15.0f, 2.75}, // exactly three layers
        {20.0f, 4, 26.0f, 4.4},  // the fourth passes 20 cm and counts whole
        {45.0f, 6, 50.0f, 8.0},  // into the merged layer
        {500.0f, 7, 60.0f, 9.5}, // deeper than the profile: all of it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.IRDEP);
        ThreeLayers p;
        p.IRDEP = c.IRDEP;
        const ManagedWater water = managed_water(p.profile());
        EXPECT_EQ(water.layers, c.layers);
        EXPECT_FLOAT_EQ(water.layers_bottom_cm, c.depth);
        EXPECT_NEAR(water.dul_cm - water.ll_cm, c.available_cm, 1e-5);
    }
}

// The same sums as the model's own: a state initialised from the profile at
// a known water content gives AWFRAC = (SW - LL) / (DUL - LL) over the same
// layers, bit for bit.
TEST(ProfileRules, ManagedWaterIsWhatTheModelsFractionDividesBy) {
    ThreeLayers p;
    p.IRDEP = 20.0f;
    ModelState s{};
    s.IRDEP = p.IRDEP;
    SOILINIT(s, p.profile().soil, 0.0f, nullptr);
    const ManagedWater water = managed_water(p.profile());
    float sw = 0.0f;
    for (int L = 1; L <= water.layers; ++L) sw = sw + s.SW[L] * s.DLAYR[L];
    EXPECT_EQ(AWFRAC(s), (sw - water.ll_cm) / (water.dul_cm - water.ll_cm));
    EXPECT_EQ(s.AWLAYR, water.layers);
}

} // namespace
