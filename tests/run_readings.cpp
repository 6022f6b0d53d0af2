// Soil-water readings put into a running engine: a percent over the
// management depth, and water at depths on a three-layer profile.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <vector>

#include "model/engine.h"
#include "run/readings.h"
#include "run/soil_water.h"

namespace {

// Three soil layers with bottoms at 2, 7 and 15 cm, which the model's grid
// (2, 5 and 8 cm) takes as they are; a 7 cm management depth takes the top two.
struct ThreeLayers {
    // Index 0 of every array is a filler, so layer 1 sits at index 1 and layer_bottom(1) is 2 cm.
    float SLB[4] = {0, 2, 7, 15};
    // SDUL less SLLL is 0.20 in each layer (0.30 - 0.10, 0.32 - 0.12, 0.36 - 0.16); the expected
    // fractions below rest on that 0.20.
    float SDUL[4] = {0, 0.30f, 0.32f, 0.36f};
    float SLLL[4] = {0, 0.10f, 0.12f, 0.16f};
    // Layer 2 saturates only 0.03 above its SDUL, low enough for the tests to reach the cap while
    // layer 1 stays under its own.
    float SSAT[4] = {0, 0.45f, 0.35f, 0.46f};
    float RWUCN[4] = {0, 0.5f, 0.5f, 0.5f};
    float SSKS[4] = {0, 20, 20, 20};
    float SWCX[4] = {0, 5, 5, 5};
    float InitSW[4] = {0, 0.25f, 0.26f, 0.27f};

    wbm::Engine started() {
        const wbm::EngineInputs in{
            .profile = {.soil = {3, SLB, SDUL, SLLL, SSAT, RWUCN, SSKS, SWCX, InitSW},
                        .IRDEP = 7.0f,
                        .PHYL = 40.6f,
                        .PLDAY = 130},
            .ELEV = 200, .B = 6.8f, .BSTMP = 8, .COK = 0.09f, .NAO = 4, .PLD = 4.3f,
            .PNDMX = 1, .RDF1 = 0.1f, .RDF2 = 0.2f, .RLC = 0.35f, .RPF1 = 0.2f, .RPF2 = 0.1f,
            .RTDEP = 5.04f, .RUE = 3};
        wbm::Engine engine;
        // EXPECT and not ASSERT, since gtest's fatal assertions can only return from a void
        // function.
        EXPECT_EQ(engine.start(in, wbm::Recording::QUIET).fault, wbm::ProfileFault::NONE);
        engine.step(wbm::DayWeather{25.0f, 30.0f, 15.0f, 0.0f});
        return engine;
    }
};

// The percent stays MISSING, so the reading carries water by depth alone.
SoilReading at_depths(std::vector<DepthWater> depths) {
    return SoilReading{26130, MISSING, std::move(depths)};
}

TEST(Readings, WaterAtDepthsSetsHoldingLayersFillsBetweenAndAboveAndLeavesBelow) {
    ThreeLayers soil;
    const wbm::Engine before = soil.started();
    // The expected values are worked out for exactly these layers, so a different grid stops the
    // test here.
    ASSERT_EQ(before.layers(), 3);
    ASSERT_FLOAT_EQ(before.layer_bottom(1), 2.0f);
    ASSERT_FLOAT_EQ(before.layer_bottom(2), 7.0f);
    // NaN marks a layer to compare with the untouched engine. It never equals itself, so the loop
    // has to test it with std::isnan.
    const float kept = NAN; // the layer as the model had it
    struct Case {
        const char* what;
        std::vector<DepthWater> depths;
        float expected[4];
    } cases[] = {
        {"one depth in each layer", {{1, 0.15f}, {5, 0.22f}, {12, 0.30f}}, {0, 0.15f, 0.22f, 0.30f}},
        {"the middle layer (4.5 cm) on the line from 1 to 12 cm",
         {{1, 0.15f}, {12, 0.30f}},
         {0, 0.15f, 0.15f + 0.15f * 3.5f / 11.0f, 0.30f}},
        {"above the shallowest its value", {{10, 0.28f}}, {0, 0.28f, 0.28f, 0.28f}},
        {"below the deepest as the model has it", {{1.5f, 0.2f}}, {0, 0.2f, kept, kept}},
        {"two depths in one layer: their mean", {{3, 0.20f}, {6, 0.30f}}, {0, 0.20f, 0.25f, kept}},
        {"between two readings held at the layer's saturation",
         {{1, 0.40f}, {12, 0.40f}},
         {0, 0.40f, 0.35f, 0.40f}},
        {"a depth below the profile is passed over", {{2, 0.2f}, {40, 0.3f}}, {0, 0.2f, kept, kept}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case works on its own copy, so water set by one case can't leak into the next.
        wbm::Engine engine = before;
        const float fraction = apply_reading(&engine, at_depths(c.depths));
        for (int L = 1; L <= 3; ++L) {
            SCOPED_TRACE(L);
            // For readings at 1 and 12 cm, layer 2 has its middle at 4.5 cm, 3.5 of the 11 cm
            // along the line: 0.15 + 0.15 * 3.5 / 11 = 0.198.
            const float want = std::isnan(c.expected[L]) ? before.layer_water(L) : c.expected[L];
            EXPECT_NEAR(engine.layer_water(L), want, 1e-6f);
        }
        EXPECT_EQ(fraction, engine.fraction());
        // The engine's fraction of the management depth's layers, by hand.
        const double held = (engine.layer_water(1) - 0.10) * 2 + (engine.layer_water(2) - 0.12) * 5;
        // With 0.15 and 0.22 in the top layers this is (0.05 * 2 + 0.10 * 5) / 1.4 = 0.43. Layer 3
        // lies below the 7 cm and doesn't count.
        EXPECT_NEAR(fraction, held / (0.20 * 2 + 0.20 * 5), 1e-5);
    }
}

TEST(Readings, PercentSetsTheManagementDepthAndShowsAsTheReading) {
    ThreeLayers soil;
    const wbm::Engine before = soil.started();
    // 110 is still under the cap: layer 2 gets 0.12 + 1.1 * 0.20 = 0.34, and reaches its 0.35 only
    // at 115 %.
    for (const float percent : {0.0f, 29.0f, 48.0f, 72.5f, 90.0f, 100.0f, 110.0f}) {
        SCOPED_TRACE(percent);
        wbm::Engine engine = before;
        const float fraction = apply_reading(&engine, SoilReading{26130, percent, {}});
        // The shown percent is whole and stops at 100: 72.5 shows as 72, and 110 as 100.
        EXPECT_EQ(soil_water_percent(std::fmin(fraction, 1.0f)),
                  static_cast<int>(std::fmin(percent, 100.0f)));
        EXPECT_NEAR(fraction, percent / 100.0, 1e-6);
        EXPECT_NEAR(engine.layer_water(1), 0.10 + fraction * 0.20, 1e-6);
        EXPECT_NEAR(engine.layer_water(2), 0.12 + fraction * 0.20, 1e-6);
        EXPECT_EQ(engine.layer_water(3), before.layer_water(3)); // below the management depth
        EXPECT_NEAR(engine.fraction(), fraction, 1e-6);
    }
    // 150 % of layer 2's range passes its saturation (0.35): held there, and
    // the day's fraction is then the engine's own.
    wbm::Engine engine = before;
    // Layer 2 would get 0.12 + 1.5 * 0.20 = 0.42 and is held at 0.35, while layer 1 takes its full
    // 0.40. The fraction is then (0.30 * 2 + 0.23 * 5) / 1.4 = 1.25, not 1.5.
    const float fraction = apply_reading(&engine, SoilReading{26130, 150.0f, {}});
    EXPECT_FLOAT_EQ(engine.layer_water(2), 0.35f);
    EXPECT_EQ(fraction, engine.fraction());
}

TEST(Readings, FractionShowingGivesTheWholePercent) {
    for (int percent = 0; percent <= 150; ++percent) {
        const float f = fraction_showing(static_cast<float>(percent));
        // The cast cuts off decimals, so a plain division isn't enough: 0.29f is slightly below
        // 0.29 and would show as 28.
        EXPECT_EQ(static_cast<int>(static_cast<double>(f) * 100.0), percent) << percent;
        EXPECT_NEAR(f, percent / 100.0, 2.5e-7) << percent; // within a float32 step
    }
}

} // namespace
