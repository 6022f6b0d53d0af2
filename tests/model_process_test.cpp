// The model's daily processes, each run alone on the three-layer profile of
// the worked examples (model layers 2, 5 and 8 cm thick).
#include <gtest/gtest.h>

#include <cmath>

#include "model/awfrac.h"
#include "model/infil.h"
#include "model/messages.h"
#include "model/petcalc.h"
#include "model/redist.h"
#include "model/rootgro.h"
#include "model/soilevap.h"
#include "model/transp.h"
#include "tests/model_support.h"

using namespace wbm;

// --- potential evapotranspiration ---

TEST(Petcalc, WorkedExamples) {
    EXPECT_ABOUT(PETCALC(20.0f, 30.0f, 15.0f, 98.0f), 0.771);
    EXPECT_ABOUT(PETCALC(25.0f, 28.0f, 16.0f, 101.0f), 0.777);
    EXPECT_ABOUT(PETCALC(10.0f, 10.0f, 0.0f, 101.0f), 0.196);
}

TEST(Petcalc, DullDayIsNotClamped) {
    // No sun, and a dew point close to the day's temperature.
    EXPECT_LT(PETCALC(0.0f, 11.0f, 20.0f, 101.0f), 0.0f);
}

// --- root growth ---

namespace {

ModelState rooting_profile() {
    ModelState s = example_profile();
    s.RDF1 = 0.1f;
    s.RPF1 = 0.5f;
    s.RUE = 1.5f;
    s.RLC = 2.0f;
    s.LAI = 1.0f;
    return s;
}

// New root length of the day, from the root growth formula.
double new_root_length(const ModelState& s, double SRAD) {
    return double(s.RLC) * s.RUE * SRAD * s.RPF1 * 0.5 * (1.0 - std::exp(-0.6 * s.LAI));
}

} // namespace

TEST(Rootgro, RootsLayersWhoseMidDepthIsAboveTheRootDepth) {
    ModelState s = rooting_profile();
    s.RTDEP = 5.0f; // mid-depths 1.0, 4.5, 11.0
    s.DTT = 0.0f;   // no deepening, but growth all the same
    ROOTGRO(s, 20.0f);
    EXPECT_EQ(s.RTDEP, 5.0f);
    EXPECT_EQ(s.LROOT, 2);
    // Both rooted layers are wet and equally conductive: equal density.
    double expected = new_root_length(s, 20.0) / 7.0;
    EXPECT_NEAR(s.RLD[1], expected, 1e-5 * expected);
    EXPECT_NEAR(s.RLD[2], expected, 1e-5 * expected);
    EXPECT_EQ(s.RLD[3], 0.0f);
}

TEST(Rootgro, DeepensFromYesterdaysRootFrontWithoutLeaves) {
    ModelState s = rooting_profile();
    s.LAI = 0.0f;
    s.RTDEP = 5.0f;
    s.DTT = 10.0f;
    s.LROOT = 2;
    s.RWUCON[1] = 0.25f;
    s.RWUCON[2] = 1.0f; // the front's layer sets the pace: sqrt(1.0)
    ROOTGRO(s, 20.0f);
    EXPECT_FLOAT_EQ(s.RTDEP, 5.0f + 2.0f * 0.1f * 10.0f * 1.0f);
    for (int L = 1; L <= 3; ++L) EXPECT_EQ(s.RLD[L], 0.0f);
}

TEST(Rootgro, WaterFactorOfRootedLayers) {
    struct {
        float SW2;     // water of layer 2, layer 1 staying wet (0.25)
        double factor; // expected RLD(2) / RLD(1)
    } cases[] = {
        {0.14f, 1.0}, {0.115f, (0.115f - 0.10f) * 33.33f}, {0.10f, 0.00001}, {0.05f, 0.00001}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.SW2);
        ModelState s = rooting_profile();
        s.RTDEP = 5.0f;
        s.SW[2] = c.SW2;
        ROOTGRO(s, 20.0f);
        EXPECT_NEAR(s.RLD[2] / s.RLD[1], c.factor, 1e-5 * c.factor);
    }
}

TEST(Rootgro, RootDepthBelowTheProfileRootsEveryLayer) {
    ModelState s = rooting_profile();
    s.RTDEP = 50.0f;
    ROOTGRO(s, 20.0f);
    EXPECT_EQ(s.LROOT, 3);
    for (int L = 1; L <= 3; ++L) EXPECT_GT(s.RLD[L], 0.0f);
}

TEST(Rootgro, NoRootedLayerAddsNoRootLength) {
    ModelState s = rooting_profile();
    s.RTDEP = 0.5f; // above the first mid-depth
    ROOTGRO(s, 20.0f);
    EXPECT_EQ(s.LROOT, 1);
    for (int L = 1; L <= 3; ++L) EXPECT_EQ(s.RLD[L], 0.0f);
}

TEST(Rootgro, SecondPhaseParametersAboveRootPhase275) {
    ModelState s = rooting_profile();
    s.RTDEP = 5.0f;
    s.DTT = 10.0f;
    s.RWUCON[1] = 1.0f;
    s.RDF2 = 0.3f;
    s.ROOTPH = 276.0f;
    ROOTGRO(s, 20.0f);
    EXPECT_FLOAT_EQ(s.RTDEP, 5.0f + 2.0f * 0.3f * 10.0f);
}

// --- infiltration ---

namespace {

ModelState surface(float KSMACRO, float KSMTRX, float POND = 0.0f) {
    ModelState s = example_profile(0.25f);
    s.KSMACRO[1] = KSMACRO;
    s.KSMTRX[1] = KSMTRX;
    s.PNDMX = 0.5f;
    s.POND = POND;
    return s;
}

} // namespace

TEST(Steprain, TenStepsOfTheTriangleGiveTheDaysWater) {
    for (float W : {1.0f, 2.0f, 10.0f}) {
        float DUR = (W - 1.0f) * 0.5f / 24.0f + 1.0f / 24.0f;
        float IMAX = W / DUR * 2.0f;
        float DT = DUR / 10.0f, T = 0.0f, total = 0.0f;
        for (int k = 0; k < 10; ++k) total += STEPRAIN(DUR, IMAX, T += DT, DT);
        EXPECT_NEAR(total, W, 1e-5 * W);
    }
    // W = 2 cm: the first of ten steps carries 0.04 cm.
    EXPECT_NEAR(STEPRAIN(0.0625f, 64.0f, 0.00625f, 0.00625f), 0.04f, 1e-6);
}

TEST(Infil, WorkedExamples) {
    struct {
        float W, KSMACRO, KSMTRX, POND; // cm, cm/day, cm/day, cm
        double INF;
    } cases[] = {
        {2.0f, 20.0f, 5.0f, 0.0f, 1.334}, // ponds, runs off 0.666, the pond drains
        {2.0f, 2.0f, 1.0f, 0.0f, 0.617},  // pond full at the end of the event, then drains
        {0.0f, 20.0f, 5.0f, 0.3f, 0.3},   // a dry day drains yesterday's pond
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.INF);
        ModelState s = surface(c.KSMACRO, c.KSMTRX, c.POND);
        INFIL(s, c.W);
        EXPECT_NEAR(s.INF, c.INF, 5e-4);
        EXPECT_EQ(s.POND, 0.0f);
    }
}

TEST(Infil, MatrixFasterThanThePeakTakesEverything) {
    // W = 1 cm peaks at 48 cm/day. Even a top layer wetter than saturation
    // takes it all when the matrix conducts faster.
    ModelState s = surface(0.1f, 48.5f);
    s.SW[1] = 0.5f;
    INFIL(s, 1.0f);
    EXPECT_EQ(s.INF, 1.0f);
    EXPECT_EQ(s.POND, 0.0f);
}

TEST(Infil, PondDrainsOnlyForTheRestOfTheDay) {
    // Nearly impermeable soil: the pond is full when the event ends and then
    // drains at 0.2 KSMTRX + 0.8 KSMACRO = 0.09 cm/day for 1 - DUR days.
    struct {
        float W;
        double DUR; // days
    } cases[] = {{1.0f, 1.0 / 24}, {3.0f, 2.0 / 24}, {47.0f, 1.0}, {60.0f, 1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.W);
        ModelState s = surface(0.1f, 0.05f);
        INFIL(s, c.W);
        EXPECT_NEAR(s.POND, 0.5 - 0.09 * (1.0 - c.DUR), 1e-5);
        EXPECT_GT(s.INF, 0.0f);
        EXPECT_LT(s.INF, c.W - 0.5f); // the rest ran off
    }
}

TEST(Infil, PondStaysWithinItsLimits) {
    for (float W : {0.5f, 2.0f, 5.0f, 20.0f}) {
        for (float POND : {0.0f, 0.25f, 0.5f}) {
            ModelState s = surface(3.0f, 0.5f, POND);
            INFIL(s, W);
            EXPECT_GE(s.POND, 0.0f);
            EXPECT_LE(s.POND, s.PNDMX);
            EXPECT_GE(s.INF, 0.0f);
            EXPECT_LE(s.INF + s.POND, W + POND + 1e-5f); // runoff is never negative
        }
    }
}

TEST(Infil, NoRoomToPondIsFinite) {
    ModelState s = surface(2.0f, 1.0f);
    s.PNDMX = 0.0f;
    INFIL(s, 2.0f);
    EXPECT_TRUE(std::isfinite(s.INF));
    EXPECT_GT(s.INF, 0.0f);
    EXPECT_EQ(s.POND, 0.0f);
}

TEST(Tpfunc, CapacityOfAStep) {
    // Drier than saturation: the capacity formula, in mm/hour and back.
    double A = 5.0 * 0.41666666, x = (10.0 * 0.1 + 10.0 * 0.02) / (7.0 * std::sqrt(A) * 0.2);
    double expected = 0.01 * (A / (1.0 - std::exp(-x))) / 0.41666666;
    EXPECT_NEAR(TPFUNC(5.0f, 0.45f, 0.25f, 0.1f, 0.02f, 0.01f, false), expected, 1e-5 * expected);
    // At saturation: the conductivity over the step.
    EXPECT_FLOAT_EQ(TPFUNC(5.0f, 0.45f, 0.45f, 0.1f, 0.02f, 0.01f, false), 0.05f);
    // No conductivity: nothing, not a division by zero.
    EXPECT_EQ(TPFUNC(0.0f, 0.45f, 0.25f, 0.1f, 0.02f, 0.01f, false), 0.0f);
}

TEST(Tpfunc, WetterThanSaturationSaysSoAndTakesNothing) {
    testing::internal::CaptureStdout();
    float capacity = TPFUNC(5.0f, 0.45f, 0.46f, 0.1f, 0.02f, 0.01f, false);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string(msg::TPFUNC_ERROR) + "\n");
    EXPECT_EQ(capacity, 0.0f);
}

// --- redistribution ---

TEST(Redist, WorkedExamples) {
    struct {
        float INF;
        double SW1, SW2, SW3, drained;
    } cases[] = {
        {2.0f, 0.3456, 0.3404, 0.3288, 0.726},
        {0.5f, 0.3096, 0.3072, 0.2618, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.INF);
        ModelState s = example_profile(0.25f);
        s.INF = c.INF;
        REDIST(s);
        EXPECT_NEAR(s.SW[1], c.SW1, 5e-5);
        EXPECT_NEAR(s.SW[2], c.SW2, 5e-5);
        EXPECT_NEAR(s.SW[3], c.SW3, 5e-5);
        EXPECT_NEAR(s.FLUX[3], c.drained, 5e-4);
        EXPECT_EQ(s.FLUX[0], c.INF);
    }
}

TEST(Redist, SlowMacroporesBackUpAndRejectAtTheSurface) {
    ModelState s = example_profile(0.25f);
    for (int L = 1; L <= 3; ++L) s.KSMACRO[L] = 0.5f;
    s.INF = 2.0f;
    REDIST(s);
    EXPECT_FLOAT_EQ(s.SW[1], 0.45f);
    EXPECT_NEAR(s.FLUX[0], 0.9, 1e-5); // 1.1 cm rejected
    EXPECT_NEAR(profile_water(s) - 15 * 0.25, s.FLUX[0] - s.FLUX[3], 1e-5);
}

TEST(Redist, WithoutInflow) {
    // At or below DUL nothing moves; a negative infiltration counts as none.
    for (float INF : {0.0f, -1.0f}) {
        ModelState s = example_profile(0.25f);
        s.INF = INF;
        REDIST(s);
        for (int L = 1; L <= 3; ++L) EXPECT_EQ(s.SW[L], 0.25f);
        EXPECT_EQ(s.FLUX[0], 0.0f);
        EXPECT_EQ(s.FLUX[3], 0.0f);
    }
    // A top layer above DUL drains SWCON of its excess into the next layer.
    ModelState s = example_profile(0.25f);
    s.SW[1] = 0.40f;
    s.INF = 0.0f;
    REDIST(s);
    EXPECT_FLOAT_EQ(s.SW[1], 0.40f - 0.4f * (0.40f - 0.30f));
    EXPECT_FLOAT_EQ(s.FLUX[1], 0.04f * 2.0f);
    EXPECT_FLOAT_EQ(s.SW[2], 0.25f + 0.08f / 5.0f);
    EXPECT_EQ(s.FLUX[3], 0.0f);
}

TEST(Redist, NoMatrixConductivityIsFinite) {
    ModelState s = example_profile(0.25f);
    for (int L = 1; L <= 3; ++L) s.KSMTRX[L] = 0.0f;
    s.INF = 2.0f;
    REDIST(s);
    for (int L = 1; L <= 3; ++L) EXPECT_TRUE(std::isfinite(s.SW[L]));
    EXPECT_NEAR(profile_water(s) - 15 * 0.25, s.FLUX[0] - s.FLUX[3], 1e-5);
}

// --- soil evaporation ---

TEST(Soilevap, WorkedExamples) {
    struct {
        float PET, SW1;
        double ES, SW[3]; // SW < 0: not given
    } cases[] = {
        {0.5f, 0.25f, 0.26597, {0.14118, 0.24248, 0.24874}}, // the layers' offer is taken
        {0.2f, 0.25f, 0.13406, {0.19515, 0.24621, 0.24937}}, // scaled down to ESP
        {0.5f, 0.35f, 0.33516, {-1, -1, -1}},                // a wet top layer: ESP
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ES);
        ModelState s = example_profile(0.25f);
        s.SW[1] = c.SW1;
        s.PET = c.PET;
        s.LAI = 1.0f;
        double before = profile_water(s);
        SOILEVAP(s);
        EXPECT_NEAR(s.ES, c.ES, 5e-6);
        EXPECT_LE(s.ES, s.ESP);
        for (int L = 1; L <= 3; ++L) {
            if (c.SW[L - 1] >= 0) {
                EXPECT_NEAR(s.SW[L], c.SW[L - 1], 5e-6);
            }
        }
        // The layers gave ES less what was drawn from below the profile; when
        // scaled, that draw is not, so they gave a little more.
        double given = before - profile_water(s), below = s.EVFLX[3];
        if (s.ES < s.ESP) {
            EXPECT_NEAR(given, s.ES - below, 1e-6);
        } else {
            EXPECT_GT(given, s.ES - below);
            EXPECT_LT(given, s.ES);
        }
    }
    ModelState s = example_profile(0.25f);
    s.PET = 0.5f;
    s.LAI = 1.0f;
    SOILEVAP(s);
    EXPECT_NEAR(s.ESP, 0.33516, 5e-6);
}

TEST(Soilevap, WithoutLeavesAllOfPetReachesTheSoil) {
    ModelState s = example_profile(0.25f);
    s.PET = 0.1f;
    s.LAI = 0.0f;
    SOILEVAP(s);
    EXPECT_EQ(s.ESP, 0.1f);
}

TEST(Soilevap, AirDryLayersBelowTheTopGiveNothing) {
    ModelState s = example_profile(0.25f);
    s.SW[2] = s.SWEMIN[2];
    s.SW[3] = 0.03f; // below SWEMIN
    s.PET = 0.5f;
    s.LAI = 1.0f;
    SOILEVAP(s);
    EXPECT_EQ(s.SW[2], s.SWEMIN[2]);
    EXPECT_EQ(s.SW[3], 0.03f);
    EXPECT_EQ(s.EVFLX[3], 0.0f);
}

TEST(Soilevap, TopLayerBelowAirDryGainsWater) {
    ModelState s = example_profile(0.25f);
    s.SW[1] = 0.02f;
    s.PET = 0.5f;
    s.LAI = 1.0f;
    SOILEVAP(s);
    EXPECT_GT(s.SW[1], 0.02f);
}

// --- transpiration ---

namespace {

ModelState rooted_profile() {
    ModelState s = example_profile(0.25f);
    s.RLD[1] = 0.5f;
    s.RLD[2] = 1.0f;
    s.RLD[3] = 0.0f;
    s.LAI = 1.0f;
    return s;
}

} // namespace

TEST(Transp, WorkedExamples) {
    struct {
        float PET, ES, RWUCON;
        double EP, SW[3]; // SW < 0: not given
    } cases[] = {
        {0.5f, 0.266f, 0.5f, 0.148033, {0.235245, 0.226295, 0.25}}, // below the demand
        {0.3f, 0.1f, 0.5f, 0.12, {0.238039, 0.230784, 0.25}},       // scaled to EPP
        {0.5f, 0.266f, 0.05f, 0.079510, {-1, -1, 0.25}},            // layer 2 held at RWUCON
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.EP);
        ModelState s = rooted_profile();
        for (int L = 1; L <= 3; ++L) s.RWUCON[L] = c.RWUCON;
        s.PET = c.PET;
        s.ES = c.ES;
        double before = profile_water(s);
        TRANSP(s);
        EXPECT_NEAR(s.EP, c.EP, 5e-7);
        for (int L = 1; L <= 3; ++L) {
            if (c.SW[L - 1] >= 0) {
                EXPECT_NEAR(s.SW[L], c.SW[L - 1], 5e-7);
            }
        }
        EXPECT_NEAR(before - profile_water(s), s.EP, 1e-6);
    }
}

TEST(Transp, DemandIsCutToPetAndThenToWhatEvaporationLeft) {
    ModelState s = rooted_profile();
    s.LAI = 3.0f;
    s.PET = 0.5f;
    s.ES = 0.45f;
    TRANSP(s);
    EXPECT_FLOAT_EQ(s.EPP, 0.05f);
    EXPECT_FLOAT_EQ(s.EP, 0.05f);
}

TEST(Transp, LayerAtItsLowerLimitSuppliesNothing) {
    ModelState s = rooted_profile();
    s.SW[1] = s.LL[1];
    s.SW[2] = 0.05f; // below it
    s.PET = 0.5f;
    s.ES = 0.266f;
    TRANSP(s);
    EXPECT_EQ(s.SW[1], s.LL[1]);
    EXPECT_EQ(s.SW[2], 0.05f);
    EXPECT_EQ(s.EP, 0.0f);
}

TEST(Transp, NoLeavesNoUptake) {
    ModelState s = rooted_profile();
    s.LAI = 0.0f;
    s.PET = 0.5f;
    s.EP = 9.0f;
    TRANSP(s);
    EXPECT_EQ(s.EP, 0.0f);
    for (int L = 1; L <= 3; ++L) EXPECT_EQ(s.SW[L], 0.25f);
}

TEST(Transp, NegativeDemandWithNothingToTakeIsFinite) {
    ModelState s = example_profile(0.25f); // no roots: nothing to take
    s.LAI = 1.0f;
    s.PET = -0.1f;
    s.ES = 0.0f;
    TRANSP(s);
    EXPECT_EQ(s.EP, 0.0f);
    for (int L = 1; L <= 3; ++L) EXPECT_EQ(s.SW[L], 0.25f);
}

// --- available water fraction ---

TEST(Awfrac, TakesWholeLayersDownToTheManagementDepth) {
    ModelState s{};
    s.NL = 5;
    const float DLAYR[] = {0, 2, 5, 8, 11, 14}, SW[] = {0, 0.25f, 0.25f, 0.25f, 0.10f, 0.30f};
    for (int L = 1; L <= 5; ++L) {
        s.DLAYR[L] = DLAYR[L];
        s.SW[L] = SW[L];
        s.LL[L] = 0.10f;
        s.DUL[L] = 0.30f;
    }
    struct {
        float IRDEP;
        double fraction;
    } cases[] = {
        {20.0f, 2.25 / 5.2},   // layers to 26 cm, the fourth whole
        {15.0f, 0.75},         // exactly three layers
        {15.001f, 2.25 / 5.2}, // just past them: the fourth
        {1000.0f, 5.05 / 8.0}, // deeper than the profile: all layers
    };
    for (const auto& c : cases) {
        s.IRDEP = c.IRDEP;
        AWHELD(s);
        EXPECT_NEAR(AWFRAC(s), c.fraction, 1e-6) << c.IRDEP;
    }
    // Not clamped: drier than LL is negative, wetter than DUL above 1.
    s.IRDEP = 2.0f;
    AWHELD(s);
    s.SW[1] = 0.05f;
    EXPECT_NEAR(AWFRAC(s), -0.25, 1e-6);
    s.SW[1] = 0.40f;
    EXPECT_NEAR(AWFRAC(s), 1.5, 1e-6);
}

TEST(Awfrac, NoAvailableWaterToHoldGivesZero) {
    ModelState s = example_profile(0.25f);
    for (int L = 1; L <= 3; ++L) s.LL[L] = s.DUL[L];
    s.IRDEP = 20.0f;
    AWHELD(s);
    EXPECT_EQ(AWFRAC(s), 0.0f);
    s = example_profile(0.25f);
    s.IRDEP = 0.0f; // no layer taken
    AWHELD(s);
    EXPECT_EQ(AWFRAC(s), 0.0f);
}
