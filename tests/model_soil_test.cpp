// The model's layer grid, the depth-weighted transfer of soil properties, the
// rest of the initialisation and the layer report in wbmodel.out.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "model/messages.h"
#include "model/report.h"
#include "model/soilinit.h"
#include "tests/model_support.h"

using namespace wbm;

namespace {

// A soil file of NLAYR layers, slots 0..NLAYR exactly as the caller holds them.
struct Soil {
    std::vector<float> SLB, SDUL, SLLL, SSAT, RWUCN, SSKS, SWCX, InitSW;
    SoilFile file() {
        return SoilFile{int32_t(SLB.size() - 1),
                        SLB.data(),
                        SDUL.data(),
                        SLLL.data(),
                        SSAT.data(),
                        RWUCN.data(),
                        SSKS.data(),
                        SWCX.data(),
                        InitSW.data()};
    }
};

// One soil-file layer down to bottom cm, with the properties of the worked
// examples (DUL 0.30).
Soil uniform_soil(float bottom) {
    return Soil{{-1.0f, bottom}, {0, 0.30f}, {0, 0.10f}, {0, 0.45f},
                {0, 0.5f},       {0, 20.0f}, {0, 5.0f},  {0, 0.25f}};
}

ModelState initialised(Soil& soil, float ELEV = 0.0f) {
    ModelState s{};
    Report report;
    SOILINIT(s, soil.file(), ELEV, &report);
    report_append(report);
    return s;
}

struct GridCase {
    float bottom;             // of the soil profile, cm
    std::vector<float> DLAYR; // expected model layer thicknesses, cm
};

std::vector<float> bottoms_of(const std::vector<float>& thickness) {
    std::vector<float> depth;
    float z = 0.0f;
    for (float t : thickness) depth.push_back(z += t);
    return depth;
}

const std::vector<float> STANDARD = {2,  5,  8,  11, 14, 17, 20, 23, 25, 25,
                                     25, 25, 25, 25, 25, 25, 25, 25, 25, 25};

std::vector<float> first(int n, std::vector<float> tail = {}) {
    std::vector<float> v(STANDARD.begin(), STANDARD.begin() + n);
    v.insert(v.end(), tail.begin(), tail.end());
    return v;
}

} // namespace

TEST(LayerGrid, FitsTheStandardGridToTheProfile) {
    const GridCase cases[] = {
        {150.0f, first(10)},          // last two equal: no merge
        {130.0f, first(8, {15, 15})}, // a 5 cm last layer is merged with the one above
        {101.0f, first(7, {12, 12})}, // a 1 cm last layer
        {450.0f, first(20)},          // cut at 400 cm
        {1.0f, {1}},                  // one thin layer
        {2.0f, {2}},                  // exactly the first grid depth
        {9.0f, {2, 3.5f, 3.5f}},      // merged halves need not be whole cm
        {15.0f, {2, 5, 8}},           // under 15 cm but not thinner than the one above: kept
        // Below 100 cm, a last layer thinner than the 23 cm above and than 15 cm is merged.
        {110.0f, first(7, {16.5f, 16.5f})},
        {114.9f, first(7, {(23.0f + (114.9f - 100.0f)) / 2, (23.0f + (114.9f - 100.0f)) / 2})},
        {115.0f, first(8, {15})}, // 15 cm is not thin: kept
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.bottom);
        Soil soil = uniform_soil(c.bottom);
        ModelState s = initialised(soil);
        ASSERT_EQ(s.NL, int32_t(c.DLAYR.size()));
        std::vector<float> depth = bottoms_of(c.DLAYR);
        EXPECT_EQ(s.DEPTH[0], 0.0f);
        for (int L = 1; L <= s.NL; ++L) {
            EXPECT_EQ(s.DLAYR[L], c.DLAYR[L - 1]) << "layer " << L;
            // Summed here in another order than the grid's: equal to a few ulps.
            EXPECT_FLOAT_EQ(s.DEPTH[L], depth[L - 1]) << "layer " << L;
        }
    }
}

TEST(LayerGrid, MergedDepthsOfTheWorkedExamples) {
    Soil soil = uniform_soil(130.0f);
    ModelState s = initialised(soil);
    EXPECT_EQ(s.DEPTH[9], 115.0f);
    EXPECT_EQ(s.DEPTH[10], 130.0f);
    soil = uniform_soil(101.0f);
    s = initialised(soil);
    EXPECT_EQ(s.DEPTH[8], 89.0f);
    EXPECT_EQ(s.DEPTH[9], 101.0f);
}

TEST(Remap, WeighsEachSoilLayerByTheDepthItShares) {
    // Model layer 1 spans 10 cm of a 0.30 layer and 5 cm of a 0.20 layer.
    float DEPTH[MAXL + 1] = {0.0f, 15.0f, 20.0f};
    const float SLB[] = {0.0f, 10.0f, 20.0f};
    float P[MAXL + 1] = {0.0f, 0.30f, 0.20f};
    EXPECT_EQ(REMAP(2, SLB, P, DEPTH), 2);
    EXPECT_ABOUT(P[1], 0.2667);
    EXPECT_FLOAT_EQ(P[2], 0.20f);
}

TEST(Remap, LayersInsideOneSoilLayerTakeItsValue) {
    // Soil layers 0-10 and 10-30 cm; model layers 0-2, 2-7, 7-15, 15-22.5, 22.5-30.
    Soil soil{{0, 10, 30},     {0, 0.30f, 0.22f}, {0, 0.10f, 0.05f}, {0, 0.45f, 0.40f},
              {0, 0.5f, 0.2f}, {0, 20.0f, 40.0f}, {0, 5.0f, 1.0f},   {0, 0.25f, 0.17f}};
    ModelState s = initialised(soil);
    ASSERT_EQ(s.NL, 5);
    for (int L : {1, 2}) EXPECT_FLOAT_EQ(s.DUL[L], 0.30f);
    for (int L : {4, 5}) EXPECT_FLOAT_EQ(s.DUL[L], 0.22f);
    // 3 cm of the first, 5 cm of the second.
    EXPECT_FLOAT_EQ(s.SAT[3], (3 * 0.45f + 5 * 0.40f) / 8);
    EXPECT_FLOAT_EQ(s.KSMACRO[3], (3 * 20.0f + 5 * 40.0f) / 8);
    EXPECT_FLOAT_EQ(s.SW[3], (3 * 0.25f + 5 * 0.17f) / 8);
}

TEST(Remap, ProfileBelow400cmKeepsTwentyLayers) {
    float DEPTH[MAXL + 1];
    for (int J = 0; J <= MAXL; ++J) DEPTH[J] = J * 20.0f;
    const float SLB[] = {0.0f, 300.0f, 450.0f};
    float P[MAXL + 1] = {0.0f, 0.30f, 0.20f};
    EXPECT_EQ(REMAP(2, SLB, P, DEPTH), 20);
    EXPECT_FLOAT_EQ(P[15], 0.30f);
    EXPECT_FLOAT_EQ(P[16], 0.20f);
    EXPECT_FLOAT_EQ(P[20], 0.20f);
}

TEST(Remap, NoSoilLayersLeavesThePropertyAlone) {
    float DEPTH[MAXL + 1] = {0.0f, 2.0f};
    const float SLB[] = {0.0f};
    float P[MAXL + 1] = {0.0f, 0.5f};
    EXPECT_EQ(REMAP(0, SLB, P, DEPTH), 0);
    EXPECT_EQ(P[1], 0.5f);
}

TEST(SoilInit, EvaporationParametersOfTheExampleProfile) {
    Soil soil = uniform_soil(15.0f); // model layers 2, 5 and 8 cm
    ModelState s = initialised(soil, 300.0f);
    ASSERT_EQ(s.NL, 3);
    for (int L = 1; L <= 3; ++L) EXPECT_ABOUT(s.SWEMIN[L], 0.0396);
    EXPECT_ABOUT(s.EVCOEF[1], 0.51721);
    EXPECT_ABOUT(s.EVCOEF[2], 0.035760);
    EXPECT_ABOUT(s.EVCOEF[3], 0.0059846);
    EXPECT_FLOAT_EQ(s.PA, 101.0f - 0.0107f * 300.0f);
    EXPECT_EQ(s.SWCON, 0.4f);
    EXPECT_EQ(soil.SLB[0], -1.0f); // the caller's arrays are only read
}

TEST(SoilInit, TopLayerAtDul045IsScaledByExactly082) {
    Soil soil = uniform_soil(15.0f);
    soil.SDUL[1] = 0.45f;
    ModelState s = initialised(soil);
    float unscaled = (float(std::exp(double(2.804f - 10.76f * 0.45f))) + 0.495f) * 0.63f;
    EXPECT_FLOAT_EQ(s.EVCOEF[1], unscaled * 0.82f);
}

TEST(SoilInit, ResetsTheDayState) {
    Soil soil = uniform_soil(150.0f);
    ModelState s{};
    for (float& v : s.RLD) v = 9.0f;
    s.POND = 1.0f;
    s.CUMDTT = 500.0f;
    s.LROOT = 7;
    SOILINIT(s, soil.file(), 0.0f, nullptr);
    for (int L = 1; L <= s.NL; ++L) EXPECT_EQ(s.RLD[L], 0.0f);
    EXPECT_EQ(s.POND, 0.0f);
    EXPECT_EQ(s.CUMDTT, 0.0f);
    EXPECT_EQ(s.LROOT, 1);
}

TEST(LayerReport, ShowsTheGridAndTheRemappedLayers) {
    in_folder("report", [] {
        // As in Remap.LayersInsideOneSoilLayerTakeItsValue, with a conductivity too
        // wide for its field in the second soil layer.
        Soil soil{{0, 10, 30},     {0, 0.30f, 0.22f},     {0, 0.10f, 0.05f}, {0, 0.45f, 0.40f},
                  {0, 0.5f, 0.2f}, {0, 20.0f, 123456.0f}, {0, 5.0f, 1.0f},   {0, 0.25f, 0.17f}};
        initialised(soil);
        initialised(soil);
        const std::string report =
            std::string(msg::LAYER_HEADING) + "\r\n" +
            "  l    old    new\r\n"
            "  0   0.00   0.00\r\n"
            "  1  10.00   2.00\r\n"
            "  2  30.00   7.00\r\n"
            "  3  30.00  15.00\r\n"
            "  4  30.00  22.50\r\n"
            "  5  30.00  30.00\r\n"
            "    2.00    2.00    0.10    0.30    0.45    0.25    0.50   20.00    5.00\r\n"
            "    5.00    7.00    0.10    0.30    0.45    0.25    0.50   20.00    5.00\r\n"
            "    8.00   15.00    0.07    0.25    0.42    0.20    0.3177167.50    2.50\r\n"
            "    7.50   22.50    0.05    0.22    0.40    0.17    0.20********    1.00\r\n"
            "    7.50   30.00    0.05    0.22    0.40    0.17    0.20********    1.00\r\n";
        EXPECT_EQ(std::strlen(msg::LAYER_HEADING), 72u);
        EXPECT_EQ(file_text("wbmodel.out"), report + report); // appended, never truncated
    });
}

TEST(LayerReport, NumbersAreWrittenExactlyAsPrintfWritesThem) {
    std::vector<float> values = {0.0f,   -0.0f,   0.005f,  0.015f,    0.125f,    0.375f,
                                 2.675f, -0.001f, -0.005f, 9999.995f, 99999.99f, 1e15f,
                                 1e20f,  -3e38f,  1e-40f,  INFINITY,  -INFINITY, NAN};
    for (uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 40503) { // every sign and exponent
        uint32_t b = uint32_t(bits);
        float v;
        std::memcpy(&v, &b, sizeof v);
        values.push_back(v);
    }
    for (int k = -200000; k <= 200000; ++k) values.push_back(k * 0.0005f); // near the ties
    for (float v : values) {
        char mine[64], theirs[64];
        format_fixed2(v, mine);
        std::snprintf(theirs, sizeof theirs, "%.2f", double(v));
        ASSERT_STREQ(mine, theirs) << v;
    }
}
